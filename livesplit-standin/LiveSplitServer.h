//! The stand-in LiveSplit Server: a TCP listener on the loopback that drives a timer.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CommandSet.h"
#include "LiveSplitTimer.h"
#include "SocketWait.h"

namespace livesplit {

// Serves any number of clients on its own thread, as LiveSplit's server does: on IPv4 only;
// a client is kept whatever it sends (a line that is no command is logged and ignored); a
// line cut off by the client closing is still acted on. Every public operation is
// thread-safe. The thread waits on every socket at once and reads only what is there, so
// another thread can tell, without asking it, whether it has work: see settle.
class LiveSplitServer {
  public:
    static constexpr unsigned short kDefaultPort = 16834;

    struct Options {
        unsigned short port = kDefaultPort;
        int segments = 10;
        // The LiveSplit whose commands it answers: a line that release does not know gets no
        // reply and changes nothing.
        Release commands = Release::V1_8_37;
        // Receives one line per event (a line received, a client dropped); any thread.
        std::function<void(const std::string&)> log;
        // Whether queries are answered; a server that answers nothing is an old LiveSplit's, or
        // another program's that takes LiveSplit's commands.
        bool replies = true;
        // Seconds for the times of receipt and the timer; by default the wall clock since the
        // server started. A host can hand its game clock. Called on the server's thread.
        std::function<double()> clock;
        // Set by a host that calls settleReceived after every tick that sent something and
        // settle after anything else a client may have done: the server's thread then looks at
        // what clients wrote only every kPacedLook, and is not woken for each line to race the
        // host for it. What nobody settles is still read within that time.
        bool paced = false;
    };
    static constexpr std::chrono::milliseconds kPacedLook{20};

    struct Received {
        double seconds;  // on the server's clock
        std::string line;
    };

    explicit LiveSplitServer(Options options);
    ~LiveSplitServer();
    LiveSplitServer(const LiveSplitServer&) = delete;
    LiveSplitServer& operator=(const LiveSplitServer&) = delete;

    // Listens on 127.0.0.1. False with *error when the port cannot be taken.
    bool start(std::string* error);

    // The IPv4 port listened on (the chosen one when started with port 0).
    unsigned short port() const;
    std::vector<Received> received() const;
    TimerPhase phase() const;
    int splitIndex() const;
    // The timer's game time now; empty while nothing has set it for the attempt.
    std::optional<Duration> gameTime() const;
    void setSegments(int segments);
    // Opens a splits file as LiveSplit's Open Splits does: its segments, names and all, become
    // the run, and the timer is NotRunning. False with *error (the file and what is wrong) when
    // it cannot be read or is no splits file; the run is then as it was.
    bool openSplits(const std::filesystem::path& file, std::string* error);
    // The run's segment names; empty for a run of livesplit_segments.
    std::vector<std::string> segmentNames() const;
    std::string table() const;

    // Waits, up to `limit`, until every byte that clients have already written has been read
    // and acted on (a connection waiting to be accepted and a dropClients not yet done
    // included). A host that runs its game faster than real time calls it between ticks, so
    // that a line is stamped with the game time of the tick that sent it, as a real LiveSplit
    // beside a running game would stamp it. Waits for the server's thread only while it acts or
    // has something to accept or act on (on clients' lines too, unless paced), then does what
    // settleReceived does. Not on the server's own thread.
    void settle(std::chrono::milliseconds limit = std::chrono::milliseconds(500));

    // Reads and acts on, on the calling thread, what clients wrote on connections the server
    // has accepted (a connection's end included), which costs far less under Wine than waking
    // the server's thread and waiting for it: a host can afford it after every tick that sent
    // something. A connection not yet accepted and a dropClients not yet done are left to
    // settle. Not on the server's own thread.
    void settleReceived();

    // Ends every client's connection, as stopping LiveSplit's server and starting it again
    // does; the timer and its run go on.
    void dropClients();
    // One of LiveSplit's own hotkeys pressed by the runner, on the server's clock: "split"
    // (Start/Split: starts a timer that is not running), "reset", "undo" (Undo Split), "skip"
    // (Skip Split) or "pause" (pauses or resumes). False for another word. Not on the server's
    // thread.
    bool pressHotkey(const std::string& hotkey);
    // From now on queries get a reply, or none. Any thread.
    void setReplies(bool on) { replies_ = on; }
    // From now on the server answers as that release of LiveSplit does. Any thread.
    void setCommands(Release release) { commands_ = release; }

  private:
    struct Client;
    // The server's thread: waits on every socket, then acts on what is ready.
    void serve();
    void acceptClients();
    void readFrom(Client& client);
    void writeTo(Client& client);
    // Under ioMutex_: the wake-up socket, the listener, then every client in order, for reads
    // or not; for writes too (under serveMutex_ as well) where a reply waits.
    std::vector<SocketWatch> watchesLocked(bool forReads, bool forWrites);
    // Under ioMutex_: the server's thread is acting, or a socket has something to act on.
    bool hasWorkLocked();
    // Under ioMutex_: makes the server's thread look at its flags.
    void wakeLocked();
    void onLine(const std::string& line, bool cut, Client& client);
    struct Hotkey {
        const char* name;
        const char* word;  // the timer's; null for pause, which resumes a paused timer
    };
    static const Hotkey kHotkeys[5];
    // Acts on a hotkey: on the server's thread, or on any before the server starts.
    void press(const Hotkey& hotkey);
    // The timer's answer to a line, or Unknown for a command this LiveSplit does not have.
    // Under mutex_.
    LiveSplitTimer::Outcome apply(const std::string& line, Instant instant);
    double now() const;
    // The wall clock since the server started, a little later for every line: two lines are
    // never at one instant, as they never are for LiveSplit.
    double wallNow();
    void log(const std::string& text) const;

    Options options_;
    // Owns the sockets; never run: every operation on them is synchronous.
    asio::io_context context_;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor_;
    // A datagram to the receiver wakes the server's thread from its wait.
    std::unique_ptr<asio::ip::udp::socket> wakeReceiver_;
    std::unique_ptr<asio::ip::udp::socket> wakeSender_;
    std::thread thread_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();

    // Held by the thread that reads and writes the clients' sockets and acts on their lines:
    // the server's, or one in settleReceived. Guards each client's reader, replies and flag,
    // lastWall_, and changes to the list of clients (made under ioMutex_ too).
    std::mutex serveMutex_;
    double lastWall_ = 0;

    // Guards the list of clients (whose sockets only the server's thread closes, and closes
    // under it), the flags and the wake sender. Another thread may look at the sockets'
    // readiness under it.
    std::mutex ioMutex_;
    // Told each time the server's thread has acted on what was ready.
    std::condition_variable idle_;
    std::vector<std::unique_ptr<Client>> clients_;
    bool busy_ = false;
    bool stopping_ = false;
    bool dropping_ = false;
    // Hotkeys pressed and not yet acted on, in order.
    std::vector<const Hotkey*> hotkeys_;

    std::atomic<bool> replies_;
    std::atomic<Release> commands_;
    mutable std::mutex mutex_;
    LiveSplitTimer timer_;
    std::vector<Received> received_;
};

}  // namespace livesplit
