/*
 * Stores printed text in a bounded queue under one mutex and lets a thread sleep until a matching
 * entry arrives. write appends, drops the oldest entry past kKept and wakes the waiters, which
 * scan only what they have not yet seen.
 */
#include "ConsoleLog.h"

#include <algorithm>

namespace emu {

void ConsoleLog::write(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(text);
        if (entries_.size() > kKept) {
            entries_.pop_front();
            ++dropped_;
        }
        out_ << text << '\n';
        out_.flush();
    }
    changed_.notify_all();
}

bool ConsoleLog::waitForEntryContaining(const std::string& text, std::size_t* cursor,
                                        std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Cursors count from the first entry ever written: with 10 dropped, entry 15 sits at queue
    // position 5. A cursor older than the queue starts at the oldest entry kept.
    std::size_t next = std::max(*cursor, dropped_);
    const bool found = changed_.wait_for(lock, timeout, [&] {
        for (; next < dropped_ + entries_.size(); ++next) {
            if (entries_[next - dropped_].find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    });
    // On a timeout the cursor stays put, so a later wait covers the same entries again.
    if (found) {
        *cursor = dropped_ + entries_.size();
    }
    return found;
}

std::vector<std::string> ConsoleLog::entries() const {
    std::lock_guard lock(mutex_);
    return {entries_.begin(), entries_.end()};
}

std::vector<std::string> ConsoleLog::tail(std::size_t n) const {
    std::lock_guard lock(mutex_);
    const std::size_t first = entries_.size() > n ? entries_.size() - n : 0;
    return {entries_.begin() + static_cast<long>(first), entries_.end()};
}

std::size_t ConsoleLog::size() const {
    std::lock_guard lock(mutex_);
    return dropped_ + entries_.size();
}

}  // namespace emu
