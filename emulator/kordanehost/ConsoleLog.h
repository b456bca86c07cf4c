//! The host console's output: every line printed, kept for checks that look back at it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <ostream>
#include <string>
#include <vector>

namespace emu {

// Thread-safe: plugins may log from worker threads.
class ConsoleLog {
  public:
    explicit ConsoleLog(std::ostream& out) : out_(out) {}

    // One entry; a text with line feeds is printed as it is.
    void write(const std::string& text);

    // Waits up to `timeout` for an entry at or after *cursor that contains `text`; on success
    // moves *cursor past the whole log.
    bool waitForEntryContaining(const std::string& text, std::size_t* cursor,
                                std::chrono::milliseconds timeout);
    std::vector<std::string> entries() const;
    std::size_t size() const;

  private:
    std::ostream& out_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> entries_;
};

}  // namespace emu
