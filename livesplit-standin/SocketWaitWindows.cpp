/*
 * Waits through WSAPoll on an array built in the order of the watches, so that index i pairs each
 * result with its watch.
 */
#include "SocketWait.h"

namespace livesplit {

bool waitForSockets(std::vector<SocketWatch>& watches, int timeoutMs) {
    std::vector<WSAPOLLFD> entries;
    entries.reserve(watches.size());
    for (const auto& watch : watches) {
        // POLLPRI is refused by WSAPoll; POLLIN is normal and priority data.
        entries.push_back(
            {watch.handle,
             static_cast<SHORT>((watch.wantRead ? POLLIN : 0) | (watch.wantWrite ? POLLOUT : 0)),
             0});
    }
    const int ready = ::WSAPoll(entries.data(), static_cast<ULONG>(entries.size()), timeoutMs);
    for (std::size_t i = 0; i < watches.size(); ++i) {
        watches[i].readable = (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        watches[i].writable = (entries[i].revents & POLLOUT) != 0;
    }
    // Zero is a timeout and SOCKET_ERROR is -1, so both come back as false.
    return ready > 0;
}

}  // namespace livesplit
