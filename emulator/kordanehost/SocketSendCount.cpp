/*
 * Keeps the process-wide send total and its completeness flag; once uncounted() clears the flag,
 * sends() returns nothing, whatever the total holds.
 */
#include "SocketSendCount.h"

namespace emu {

std::atomic<std::uint64_t> SocketSendCount::count_{0};
std::atomic<bool> SocketSendCount::complete_{true};

std::optional<std::uint64_t> SocketSendCount::sends() {
    if (!complete_) {
        return std::nullopt;
    }
    return count_.load();
}

bool SocketSendCount::uncounted(const std::string& why, std::string* error) {
    complete_ = false;
    *error = why;
    return false;
}

}  // namespace emu
