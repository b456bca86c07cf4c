//! The host console's output: every line printed, kept for checks that look back at it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace emu {

// Thread-safe: plugins may log from worker threads. Keeps the most recent kKept entries, so a
// host that runs for days does not grow without end; indices count every entry ever written.
class ConsoleLog {
  public:
    static constexpr std::size_t kKept = 100000;

    explicit ConsoleLog(std::ostream& out) : out_(out) {}

    // One entry; a text with line feeds is printed as it is.
    void write(const std::string& text);

    // Waits up to `timeout` for an entry at or after *cursor that contains `text`; on success
    // moves *cursor past the whole log.
    bool waitForEntryContaining(const std::string& text, std::size_t* cursor,
                                std::chrono::milliseconds timeout);
    // The entries still kept, oldest first.
    std::vector<std::string> entries() const;
    // The last n entries kept, oldest first.
    std::vector<std::string> tail(std::size_t n) const;
    // How many entries were ever written.
    std::size_t size() const;

  private:
    std::ostream& out_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> entries_;
    std::size_t dropped_ = 0;
};

}  // namespace emu
