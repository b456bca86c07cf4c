//! The stand-in LiveSplit Server: a TCP listener on the loopback that drives a timer.
#pragma once

#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "CommandSet.h"
#include "LiveSplitTimer.h"

namespace livesplit {

// Serves any number of clients on its own thread, as LiveSplit's server does: on IPv4 only;
// a client is kept whatever it sends (a line that is no command is logged and ignored); a
// line cut off by the client closing is still acted on. Every public operation is
// thread-safe.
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
    };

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
    // and acted on. A host that runs its game faster than real time calls it between ticks,
    // so that a line is stamped with the game time of the tick that sent it, as a real
    // LiveSplit beside a running game would stamp it. Not on the server's own thread.
    void settle(std::chrono::milliseconds limit = std::chrono::milliseconds(500));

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
    class Session;
    void accept(asio::ip::tcp::acceptor& acceptor);
    // True while a client has bytes the server has not read yet. Server thread only.
    bool unread();
    void settleStep(const std::shared_ptr<std::promise<void>>& settled, bool confirming);
    void onLine(const std::string& line, bool cut, const std::shared_ptr<Session>& session);
    // The timer's answer to a line, or Unknown for a command this LiveSplit does not have.
    // Under mutex_.
    LiveSplitTimer::Outcome apply(const std::string& line, Instant instant);
    double now() const;
    // The wall clock since the server started, a little later for every line: two lines are
    // never at one instant, as they never are for LiveSplit.
    double wallNow();
    void log(const std::string& text) const;

    Options options_;
    asio::io_context context_;
    std::vector<std::unique_ptr<asio::ip::tcp::acceptor>> acceptors_;
    std::thread thread_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    // Clients connected now; touched only on the server's thread.
    std::vector<std::weak_ptr<Session>> sessions_;
    double lastWall_ = 0;

    std::atomic<bool> replies_;
    std::atomic<Release> commands_;
    mutable std::mutex mutex_;
    LiveSplitTimer timer_;
    std::vector<Received> received_;
};

}  // namespace livesplit
