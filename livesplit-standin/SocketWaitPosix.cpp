/*
 * Turns the watches into a pollfd array, blocks in poll and writes the readiness back by index.
 */
#include "SocketWait.h"

#include <poll.h>

#include <cerrno>

namespace livesplit {

bool waitForSockets(std::vector<SocketWatch>& watches, int timeoutMs) {
    std::vector<pollfd> entries;
    entries.reserve(watches.size());
    for (const auto& watch : watches) {
        entries.push_back(
            {watch.handle,
             static_cast<short>((watch.wantRead ? POLLIN : 0) | (watch.wantWrite ? POLLOUT : 0)),
             0});
    }
    int ready = 0;
    // A signal ends poll with EINTR; the wait then starts over with the full timeoutMs.
    do {
        ready = ::poll(entries.data(), entries.size(), timeoutMs);
    } while (ready < 0 && errno == EINTR);
    for (std::size_t i = 0; i < watches.size(); ++i) {
        // poll reports POLLHUP and POLLERR unasked, so a watch with wantRead false can still turn
        // readable.
        watches[i].readable = (entries[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
        watches[i].writable = (entries[i].revents & POLLOUT) != 0;
    }
    return ready > 0;
}

}  // namespace livesplit
