//! Timeouts and actions queued for the game thread, each owned by the plugin that made it.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace emu {

// Thread-safe: Execute may be called from the overlay or a worker thread.
class Scheduler {
  public:
    using Action = std::function<void()>;

    void addTimeout(int owner, double dueTime, Action action);
    void addQueued(int owner, Action action);

    // Removes and returns the timeouts due at `now`, earliest first (ties in order of
    // registration).
    std::vector<Action> takeDueTimeouts(double now);
    // Removes and returns every queued action, in order.
    std::vector<Action> takeQueued();

    void removeOwner(int owner);
    std::size_t countOwnedBy(int owner) const;

  private:
    struct Timeout {
        int owner;
        double due;
        std::uint64_t sequence;
        Action action;
    };
    struct Queued {
        int owner;
        Action action;
    };

    mutable std::mutex mutex_;
    std::vector<Timeout> timeouts_;
    std::vector<Queued> queued_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace emu
