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
#include <utility>
#include <vector>

// Reports the outcome of one operation, exactly once. Connect and send completions report
// on the client's I/O thread; everything else reports on the calling thread.
using ResultCallback = std::function<void(bool success, std::string message)>;
// The answer to a query, exactly once: the server's reply line without its line end, or
// nothing when no reply came (see LiveSplitClient::Ask).
using AnswerCallback = std::function<void(std::optional<std::string> answer)>;

// Connect, Disconnect, Send and Ask are called on the game thread; IsConnected and
// IsConnecting from any thread. While a connection is open (or being opened) one I/O thread
// runs it: a read stays pending, so the moment the server closes the connection is the moment
// the client knows, and the server's replies are read as they come.
// Lines are written one after another in the order Send and Ask were called; each is reported
// as sent once it was written whole, or as not sent. A line is written at once, on the calling
// thread, when nothing is waiting before it and the socket takes it whole, as it nearly always
// does: it leaves on the game tick that decided it, not whenever the I/O thread next runs.
class LiveSplitClient {
  public:
    // How long the destructor lets lines already queued go out.
    static constexpr std::chrono::milliseconds kFlushOnClose{500};
    // How long a query waits for its reply before it counts as unanswered.
    static constexpr std::chrono::milliseconds kAnswerWait{2000};
    // A reply line longer than this is no answer to any query the plugin asks.
    static constexpr std::size_t kLongestReply = 1024;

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
    // LiveSplit answers each query it knows with one line, in the order asked, and says nothing
    // at all to a command it does not know: a query that server may not know is MaybeUnknown.
    enum class Known { Surely, MaybeUnknown };
    // Writes query as Send does (a failed write is the connection's failure, reported as such)
    // and hands the server's reply to callback, on the I/O thread; never blocks or waits. A
    // query MaybeUnknown is followed by "ping": a "pong" in the place of its reply means it had
    // none. Callback gets nothing when no reply came within kAnswerWait or the connection ended
    // first; and at once, on the calling thread, when not connected or while the server is
    // behind with its replies (once a reply was late, nothing is paired with a reply again until
    // the late ones have come, so a late reply is never taken for another query's). True when
    // the query was written.
    bool Ask(std::string_view query, AnswerCallback callback, Known known = Known::Surely);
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
    struct Query {
        // Empty for the ping that follows a query MaybeUnknown, and once the answer was given.
        AnswerCallback callback;
        std::chrono::steady_clock::time_point deadline;
        bool maybeUnknown = false;
        bool isPing = false;
        // Answered as unanswered; its reply, should it come, is dropped.
        bool late = false;
    };
    using Answered = std::vector<std::pair<AnswerCallback, std::optional<std::string>>>;
    // What a connection left when it ended.
    struct Ended {
        std::deque<Line> unsent;
        std::vector<AnswerCallback> unanswered;
    };
    using Work = asio::executor_work_guard<asio::io_context::executor_type>;

    // Joins an I/O thread that has finished and starts one for a new connection.
    void StartWorker();
    // All nine with socketMutex held.
    // Writes the line behind those waiting, on this thread if the socket takes it; what it
    // does not take is queued. False when the connection failed under it.
    bool Write(std::string_view message, ResultCallback& callback, Report report,
               std::error_code& error);
    bool WriteAtOnce(std::string_view message, ResultCallback& callback, Report report,
                     std::error_code& error);
    void StartRead();
    // Splits what was read into reply lines and pairs each with the query it answers.
    void TakeReplies(std::size_t size, Answered& answered);
    void TakeReply(std::optional<std::string> line, Answered& answered);
    // The oldest query has waited kAnswerWait: the server is behind.
    bool Behind() const { return !asked.empty() && asked.front().late; }
    void WaitForAnswers();
    void WriteNext();
    void WriteFrom(std::shared_ptr<Line> line, std::size_t written);
    // Ends the current connection: closes the socket, releases the I/O thread and hands back
    // the lines that were never started and the queries never answered.
    Ended CloseSocket();
    void OnConnectionLost(const std::error_code& error);

    static void ReportNotSent(std::deque<Line> lines, const std::error_code& error);
    static void ReportUnanswered(std::vector<AnswerCallback> queries);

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
    std::array<char, 256> incoming{};
    // The reply line read so far; an overlong one is skipped to its end.
    std::string reply;
    bool skippingReply = false;
    // Queries written and not yet answered, oldest first, as the server answers them. A few at
    // a time: a vector that keeps its room, where a deque would take and free a block every
    // few queries.
    std::vector<Query> asked;
    // The replies one read took, handed to their callbacks after socketMutex is released. The
    // read's handler alone uses it, on the I/O thread: it keeps its room, so that answers
    // many times a second allocate nothing.
    Answered answering;
    asio::steady_timer answerTimer;
    bool answerTimerSet = false;
    ResultCallback connectionLost;

    // A connection is established and has not ended since.
    std::atomic<bool> connected{false};
    std::atomic<std::uint64_t> connections{0};
    // A connection attempt is in progress. Never true together with connected.
    std::atomic<bool> connecting{false};

    // Game thread only.
    std::thread worker;
};
