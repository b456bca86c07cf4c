/*
 * Implements the socket wait with poll, and the count of unread bytes with the FIONREAD request,
 * for systems with POSIX descriptors.
 */
#include "SocketWait.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace livesplit {

bool waitForSockets(std::vector<SocketWatch>& watches, int timeoutMs) {
    std::vector<pollfd> entries;
    entries.reserve(watches.size());
    for (const auto& watch : watches) {
        entries.push_back(
            {watch.handle, static_cast<short>(POLLIN | (watch.wantWrite ? POLLOUT : 0)), 0});
    }
    int ready = 0;
    // A signal that interrupts poll says nothing about the sockets, so the call is made again
    // rather than reported as a timeout.
    do {
        ready = ::poll(entries.data(), entries.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    for (std::size_t i = 0; i < watches.size(); ++i) {
        watches[i].readable = (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        watches[i].writable = (entries[i].revents & POLLOUT) != 0;
    }
    return ready > 0;
}

std::size_t bytesWaiting(SocketHandle handle) {
    int bytes = 0;
    // A failed request counts as zero bytes, the same as an empty socket.
    return ::ioctl(handle, FIONREAD, &bytes) == 0 && bytes > 0 ? static_cast<std::size_t>(bytes)
                                                               : 0;
}

}  // namespace livesplit
