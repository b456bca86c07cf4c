//! One send function a plugin library imports, routed through the host's count of sends.
#pragma once

#include <atomic>
#include <string>

namespace emu {

// The routings of each system (SocketSendCountPosix.cpp, SocketSendCountWindows.cpp) keep one
// for each send function they route: its name, the counting function that stands in for it, and
// the function it stands in for.
class SendRoute {
  public:
    SendRoute(const char* name, void* counted) : name_(name), counted_(counted) {}
    SendRoute(const SendRoute&) = delete;
    SendRoute& operator=(const SendRoute&) = delete;

    const char* name() const { return name_; }

    // For a library's import entry bound to `bound`: points it at the counting function through
    // write(counted), once. `own` is the system's function of that name, where the caller knows
    // it, or else `bound`: the first entry routed sets the function every counted call goes on
    // to, and an entry bound to any other is refused (false, with *error saying why), since it
    // would be called in its place.
    template <typename Write>
    bool route(void* bound, void* own, Write write, std::string* error) {
        if (bound == counted_) {
            return true;
        }
        void* unset = nullptr;
        real_.compare_exchange_strong(unset, own);
        if (bound == nullptr || real_.load() != bound) {
            *error = std::string(name_) + " is bound to another function than the system's own";
            return false;
        }
        if (!write(counted_)) {
            *error = std::string("the entry for ") + name_ + " cannot be written";
            return false;
        }
        return true;
    }

    // For the counting function: counts one send, and gives the function to call with it.
    template <typename Function>
    Function counted() const {
        countOne();
        return reinterpret_cast<Function>(real_.load());
    }

  private:
    static void countOne();

    const char* name_;
    void* counted_;
    // Set before any entry points at the counting function, and never changed after.
    std::atomic<void*> real_{nullptr};
};

}  // namespace emu
