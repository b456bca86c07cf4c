//! Waiting on several sockets at once: the one socket call asio does not offer on every system.
#pragma once

#include <asio.hpp>
#include <cstddef>
#include <vector>

namespace livesplit {

// What every asio socket's native handle converts to: a SOCKET on Windows, else a descriptor.
using SocketHandle = asio::detail::socket_type;

struct SocketWatch {
    SocketHandle handle;
    bool wantRead = true;
    bool wantWrite = false;
    // Set by waitForSockets. Readable covers a connection to accept, an end of stream and an
    // error: anything that reading (or accepting) would act on.
    bool readable = false;
    bool writable = false;
};

// Waits until one of the sockets is ready or timeoutMs has passed (-1: no limit, 0: only
// looks). True when one is ready. Any thread; the sockets must stay open until it returns.
bool waitForSockets(std::vector<SocketWatch>& watches, int timeoutMs);

}  // namespace livesplit
