//! The stand-in LiveSplit Server run as a process of its own, for benchmarks that count the
//! allocations of theirs.
#pragma once

#include <sys/types.h>

#include <filesystem>

namespace bench_support {

// An embedded server would allocate on its own thread (a received line, an answer) in the
// benchmark's process, where every allocation is counted as the host's or the plugin's. Started
// apart, it answers as the embedded one does and allocates in another process.
class ServerProcess {
  public:
    // Starts the livesplit-server program beside the benchmark's own on a free port and waits
    // until it listens. Throws std::runtime_error when it cannot be started or never says so.
    ServerProcess();
    // Stops it (SIGTERM) and waits for it.
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    unsigned short port() const { return port_; }

  private:
    void stop();

    pid_t pid_ = -1;
    unsigned short port_ = 0;
    std::filesystem::path log_;
};

}  // namespace bench_support
