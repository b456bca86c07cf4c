//! How many times the loaded plugins have handed bytes to a socket, known without asking one.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include "DynamicLibrary.h"

namespace emu {

// A scripted game runs far faster than the wall clock, so the embedded LiveSplit Server must act
// on what a tick sent before the next tick begins. Asking the server's sockets after every tick
// costs a request to Wine's server each time under Wine, which is most of a scripted run's time
// there. Counting what the plugins send lets a tick that sent nothing skip the question.
//
// The count is taken as a profiler takes one: the entries of a library's import table for the
// system's send functions (send, sendto, sendmsg; send, sendto, WSASend, WSASendTo on Windows)
// are pointed at counting functions that call the real ones. Any plugin is counted, whatever it
// is built from, as long as it sends through those imports: one that reaches a socket some other
// way (write on a POSIX socket, a function looked up at run time) goes uncounted.
class SocketSendCount {
  public:
    // Routes `library`'s imported send functions through the count, before any of its code runs
    // on another thread. False, with *error saying why, when an entry cannot be routed: the
    // library works as before, and sends() has no count from then on.
    static bool watch(const DynamicLibrary& library, std::string* error);

    // The sends made so far by every watched library, on any of its threads; none when some
    // library's sends could not all be counted (a caller must then ask the sockets).
    static std::optional<std::uint64_t> sends();

  private:
    friend class SendRoute;
    // Says that some send goes uncounted from now on: false, with *error = why.
    static bool uncounted(const std::string& why, std::string* error);

    static std::atomic<std::uint64_t> count_;
    static std::atomic<bool> complete_;
};

}  // namespace emu
