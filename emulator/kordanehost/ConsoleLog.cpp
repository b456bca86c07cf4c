#include "ConsoleLog.h"

namespace emu {

void ConsoleLog::write(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        entries_.push_back(text);
        out_ << text << '\n';
        out_.flush();
    }
    changed_.notify_all();
}

bool ConsoleLog::waitForEntryContaining(const std::string& text, std::size_t* cursor,
                                        std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    std::size_t next = *cursor;
    const bool found = changed_.wait_for(lock, timeout, [&] {
        for (; next < entries_.size(); ++next) {
            if (entries_[next].find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    });
    if (found) {
        *cursor = entries_.size();
    }
    return found;
}

std::vector<std::string> ConsoleLog::entries() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

std::size_t ConsoleLog::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace emu
