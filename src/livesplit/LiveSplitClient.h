//! The TCP client that sends timer commands to LiveSplit's server, one line each.
#pragma once

#include <array>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

// Reports the outcome of one operation, exactly once. Connect and send completions report
// on the client's I/O thread; everything else reports on the calling thread.
using ResultCallback = std::function<void(bool success, std::string message)>;

// Connect, Disconnect and Send are called on the game thread; IsConnected and IsConnecting
// from any thread. While a connection is open (or being opened) one I/O thread runs it: a
// read stays pending, so the moment the server closes the connection is the moment the
// client knows (LiveSplit's server answers only queries; whatever it sends is discarded).
// Lines are written one after another in the order Send was called; each is reported as sent
// once it was written whole, or as not sent. A line is written at once, on the calling thread,
// when nothing is waiting before it and the socket takes it whole, as it nearly always does:
// it leaves on the game tick that decided it, not whenever the I/O thread next runs.
class LiveSplitClient {
  public:
    // How long the destructor lets lines already queued go out.
    static constexpr std::chrono::milliseconds kFlushOnClose{500};

    LiveSplitClient();
    // Gives the lines still queued up to kFlushOnClose to go out, then closes the socket and
    // waits for the I/O thread, whatever the server does (one that never reads included). A
    // line not written by then is reported as not sent, on the calling thread for those never
    // started; a connect still pending reports nothing.
    ~LiveSplitClient();
    LiveSplitClient(const LiveSplitClient&) = delete;
    LiveSplitClient& operator=(const LiveSplitClient&) = delete;

    // Called on the I/O thread, once per connection, when the server ends it or it breaks.
    void SetConnectionLostCallback(ResultCallback callback);

    void Connect(const std::string& host, const std::string& port, ResultCallback callback);
    // Also succeeds, quietly, for a connection the server has closed since it was opened.
    void Disconnect(ResultCallback callback);
    enum class Report { Always, FailureOnly };
    // Writes message followed by CR LF. Refused, and never sent later, unless connected; true
    // when accepted. With Report::FailureOnly a line that goes out is not reported, and one
    // written at once costs no allocation: for lines sent many times a second.
    bool Send(std::string_view message, ResultCallback callback, Report report = Report::Always);
    bool IsConnected() const { return connected; }
    bool IsConnecting() const { return connecting; }
    // How many connections have been established so far: a new one is a new number.
    std::uint64_t ConnectionCount() const { return connections; }

  private:
    struct Line {
        std::string bytes;
        std::string message;
        ResultCallback callback;
        Report report = Report::Always;
    };
    using Work = asio::executor_work_guard<asio::io_context::executor_type>;

    // Joins an I/O thread that has finished and starts one for a new connection.
    void StartWorker();
    // All six with socketMutex held.
    // Writes the line on this thread if the socket takes it; what it does not take is queued.
    // False when the connection failed under it.
    bool WriteAtOnce(std::string_view message, ResultCallback& callback, Report report,
                     std::error_code& error);
    void StartRead();
    void WriteNext();
    void WriteFrom(std::shared_ptr<Line> line, std::size_t written);
    // Ends the current connection: closes the socket, releases the I/O thread and hands back
    // the lines that were never started.
    std::deque<Line> CloseSocket();
    void OnConnectionLost(const std::error_code& error);

    static void ReportNotSent(std::deque<Line> lines, const std::error_code& error);

    asio::io_context context;
    asio::ip::tcp::socket socket;
    asio::ip::tcp::resolver resolver;

    // Guards the socket and everything below it up to the flags: the game thread and the I/O
    // thread both start operations on the socket.
    std::mutex socketMutex;
    std::optional<Work> work;
    // Counts connections, so that handlers of a closed one leave the next one alone.
    unsigned generation = 0;
    std::deque<Line> queued;
    bool writing = false;
    // Told when writing stops: the queue is empty or the connection ended.
    std::condition_variable writingStopped;
    // The server closed the connection and Disconnect has not been called since.
    bool closedByServer = false;
    std::array<char, 256> discarded{};
    ResultCallback connectionLost;

    // A connection is established and has not ended since.
    std::atomic<bool> connected{false};
    std::atomic<std::uint64_t> connections{0};
    // A connection attempt is in progress. Never true together with connected.
    std::atomic<bool> connecting{false};

    // Game thread only.
    std::thread worker;
};
