#include "LiveSplitClient.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace {

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

}  // namespace

LiveSplitClient::LiveSplitClient() : socket(context), resolver(context), answerTimer(context) {}

LiveSplitClient::~LiveSplitClient() {
    // A connect goes from endpoint to endpoint on the I/O thread, outside socketMutex: the
    // socket must not be closed under it. It is stopped first, and reports nothing.
    if (connecting) {
        {
            std::lock_guard lock(socketMutex);
            ++generation;
            work.reset();
        }
        context.stop();
        if (worker.joinable()) {
            worker.join();
        }
        std::error_code ignored;
        socket.close(ignored);
        connecting = false;
        return;
    }
    Ended ended;
    {
        std::unique_lock lock(socketMutex);
        writingStopped.wait_for(lock, kFlushOnClose, [this] { return !writing || !connected; });
        // Handlers of this connection, a pending connect's among them, leave everything alone
        // from here on; a write in progress still reports, as aborted.
        ++generation;
        connected = false;
        // Closed before the I/O context goes: a pending operation on an open socket would
        // keep it (on Windows its shutdown waits for every one of them without end).
        ended = CloseSocket();
    }
    connecting = false;
    for (auto& line : ended.unsent) {
        line.callback(false, "'" + line.message +
                                 "' was not sent to the LiveSplit Server: the plugin was unloaded "
                                 "before it could be written.");
    }
    ReportUnanswered(std::move(ended.unanswered));
    // The cancelled operations' handlers run, and the thread ends with the work.
    if (worker.joinable()) {
        worker.join();
    }
}

void LiveSplitClient::SetConnectionLostCallback(ResultCallback callback) {
    connectionLost = std::move(callback);
}

void LiveSplitClient::StartWorker() {
    // The previous connection released its thread when it ended; it has finished or is
    // finishing the handlers of its cancelled operations.
    if (worker.joinable()) {
        worker.join();
    }
    context.restart();
    {
        std::lock_guard lock(socketMutex);
        work.emplace(context.get_executor());
    }
    // Joined, never detached: a detached thread could still be running this library's code
    // when the library is closed.
    worker = std::thread([this] { context.run(); });
}

void LiveSplitClient::Connect(const std::string& host, const std::string& port,
                              ResultCallback callback) {
    if (connecting) {
        callback(false,
                 "Already attempting to establish a connection with the LiveSplit Server...");
        return;
    }
    if (connected) {
        callback(false, "A connection has already been established with the LiveSplit Server.");
        return;
    }
    connecting = true;
    try {
        const auto endpoints = resolver.resolve(
            host, port,
            asio::ip::resolver_base::address_configured | asio::ip::resolver_base::numeric_service);
        StartWorker();
        std::lock_guard lock(socketMutex);
        closedByServer = false;
        asio::async_connect(
            socket, endpoints,
            [this, port, callback, current = ++generation](const std::error_code& error,
                                                           const asio::ip::tcp::endpoint&) {
                {
                    std::lock_guard lock(socketMutex);
                    if (current != generation) {
                        return;
                    }
                    if (error) {
                        CloseSocket();
                    } else {
                        // Lines are written at once from the calling thread; a full socket
                        // must turn them over to the I/O thread, never block the game.
                        std::error_code ignored;
                        socket.non_blocking(true, ignored);
                        // A line leaves when it is written. The system would otherwise hold a
                        // short line back until the last one is acknowledged, which a server
                        // that answers queries acknowledges late (with its next reply).
                        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
                        ++connections;
                        connected = true;
                        StartRead();
                    }
                    connecting = false;
                }
                if (!error) {
                    callback(true, "Successfully connected to the LiveSplit Server.");
                } else {
                    callback(false, "Unable to connect to the LiveSplit Server: " +
                                        quoted(error.message()) +
                                        ".\nMake sure the LiveSplit Server is running and open "
                                        "on port " +
                                        port + ".");
                }
            });
    } catch (const std::exception& error) {
        {
            std::lock_guard lock(socketMutex);
            CloseSocket();
        }
        connected = false;
        connecting = false;
        callback(false,
                 "Error while connecting to the LiveSplit Server: " + quoted(error.what()) + ".");
    }
}

void LiveSplitClient::StartRead() {
    socket.async_read_some(
        asio::buffer(incoming),
        [this, current = generation](const std::error_code& error, std::size_t size) {
            if (error == asio::error::operation_aborted) {
                return;
            }
            {
                std::unique_lock lock(socketMutex);
                if (current != generation || !connected) {
                    return;
                }
                if (error) {
                    lock.unlock();
                    OnConnectionLost(error);
                    return;
                }
                TakeReplies(size, answering);
                StartRead();
            }
            for (auto& [callback, answer] : answering) {
                callback(std::move(answer));
            }
            answering.clear();
        });
}

void LiveSplitClient::TakeReplies(std::size_t size, Answered& answered) {
    for (const char c : std::string_view(incoming.data(), size)) {
        if (c == '\n') {
            if (!reply.empty() && reply.back() == '\r') {
                reply.pop_back();
            }
            // An overlong line still answers its query, with nothing the plugin could use.
            TakeReply(skippingReply ? std::nullopt : std::optional(std::move(reply)), answered);
            reply.clear();
            skippingReply = false;
        } else if (skippingReply) {
        } else if (reply.size() == kLongestReply) {
            skippingReply = true;
            reply.clear();
        } else {
            reply += c;
        }
    }
}

// Replies carry no tag: the server answers in the order it was asked, so each reply is the
// oldest query's. A query the server does not know gets no reply, and the ping written after it
// tells that: its "pong" comes where the query's reply would have.
void LiveSplitClient::TakeReply(std::optional<std::string> line, Answered& answered) {
    if (asked.empty()) {
        return;
    }
    Query query = std::move(asked.front());
    asked.erase(asked.begin());
    if (query.maybeUnknown && line == "pong" && !asked.empty() && asked.front().isPing) {
        asked.erase(asked.begin());
        line.reset();
    }
    if (!query.late && query.callback) {
        answered.emplace_back(std::move(query.callback), std::move(line));
    }
}

void LiveSplitClient::WaitForAnswers() {
    const auto next =
        std::find_if(asked.begin(), asked.end(), [](const Query& query) { return !query.late; });
    if (answerTimerSet || next == asked.end()) {
        return;
    }
    answerTimerSet = true;
    answerTimer.expires_at(next->deadline);
    answerTimer.async_wait([this, current = generation](const std::error_code& error) {
        if (error == asio::error::operation_aborted) {
            return;
        }
        std::vector<AnswerCallback> late;
        {
            std::lock_guard lock(socketMutex);
            if (current != generation) {
                return;
            }
            answerTimerSet = false;
            const auto now = std::chrono::steady_clock::now();
            // Every query waits as long, so the late ones are the oldest.
            for (auto& query : asked) {
                if (query.late || query.deadline > now) {
                    break;
                }
                query.late = true;
                if (query.callback) {
                    late.push_back(std::exchange(query.callback, {}));
                }
            }
            WaitForAnswers();
        }
        ReportUnanswered(std::move(late));
    });
}

bool LiveSplitClient::Send(std::string_view message, ResultCallback callback, Report report) {
    if (connecting) {
        callback(false,
                 "A message cannot be sent to the LiveSplit Server while attempting to establish a "
                 "connection...");
        return false;
    }
    std::error_code failure;
    {
        std::lock_guard lock(socketMutex);
        if (connected && Write(message, callback, report, failure)) {
            return true;
        }
    }
    if (failure) {
        std::deque<Line> failed;
        failed.push_back({{}, std::string(message), std::move(callback), report});
        ReportNotSent(std::move(failed), failure);
        OnConnectionLost(failure);
        return true;
    }
    callback(false,
             "A connection must be established to the LiveSplit Server before a message can "
             "be sent.");
    return false;
}

bool LiveSplitClient::Ask(std::string_view query, AnswerCallback callback, Known known) {
    // A query's line reports nothing itself: its failure is the connection's, told once.
    auto quiet = [] { return ResultCallback([](bool, std::string) {}); };
    std::error_code failure;
    {
        std::lock_guard lock(socketMutex);
        if (connected && !Behind()) {
            const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
            const bool maybeUnknown = known == Known::MaybeUnknown;
            // Listed before it is written: the reply may come before this thread goes on.
            asked.push_back({std::move(callback), deadline, maybeUnknown, false, false});
            ResultCallback queryWritten = quiet();
            if (Write(query, queryWritten, Report::FailureOnly, failure) && maybeUnknown) {
                asked.push_back({{}, deadline, false, true, false});
                ResultCallback pingWritten = quiet();
                Write("ping", pingWritten, Report::FailureOnly, failure);
            }
            if (!failure) {
                WaitForAnswers();
                return true;
            }
        }
    }
    if (failure) {
        // The connection's end answers the query.
        OnConnectionLost(failure);
        return false;
    }
    callback(std::nullopt);
    return false;
}

bool LiveSplitClient::Write(std::string_view message, ResultCallback& callback, Report report,
                            std::error_code& error) {
    if (writing || !queued.empty()) {
        queued.push_back(
            {std::string(message) + "\r\n", std::string(message), std::move(callback), report});
        return true;
    }
    return WriteAtOnce(message, callback, report, error);
}

bool LiveSplitClient::WriteAtOnce(std::string_view message, ResultCallback& callback, Report report,
                                  std::error_code& error) {
    // Short lines, the game-time ones among them, are put together on the stack.
    std::array<char, 64> shortLine;
    std::string longLine;
    std::string_view bytes;
    if (message.size() + 2 <= shortLine.size()) {
        message.copy(shortLine.data(), message.size());
        shortLine[message.size()] = '\r';
        shortLine[message.size() + 1] = '\n';
        bytes = std::string_view(shortLine.data(), message.size() + 2);
    } else {
        longLine = std::string(message) + "\r\n";
        bytes = longLine;
    }
    const std::size_t written = socket.write_some(asio::buffer(bytes.data(), bytes.size()), error);
    if (error == asio::error::would_block || error == asio::error::try_again) {
        error.clear();
    } else if (error) {
        return false;
    }
    if (written < bytes.size()) {
        writing = true;
        auto line = std::make_shared<Line>(
            Line{std::string(bytes), std::string(message), std::move(callback), report});
        WriteFrom(std::move(line), written);
        return true;
    }
    if (report == Report::Always) {
        // Reported on the I/O thread, after whatever it is reporting now (the connection
        // that just opened, say), as every other send is.
        asio::post(context, [callback = std::move(callback), message = std::string(message)] {
            callback(true,
                     "'" + message + "' message was successfully sent to the LiveSplit Server.");
        });
    }
    return true;
}

void LiveSplitClient::WriteNext() {
    if (queued.empty()) {
        writing = false;
        writingStopped.notify_all();
        return;
    }
    writing = true;
    // The line belongs to its writes until the last handler has run. The next line starts
    // only once this one is written whole: a later command never overtakes an earlier one.
    auto line = std::make_shared<Line>(std::move(queued.front()));
    queued.pop_front();
    WriteFrom(std::move(line), 0);
}

// A line goes out in pieces, each started under socketMutex. asio's composed async_write
// would start every piece after the first on the I/O thread without the mutex, while a
// Disconnect on the game thread may be closing the socket: a race on the socket itself.
void LiveSplitClient::WriteFrom(std::shared_ptr<Line> line, std::size_t written) {
    socket.async_write_some(
        asio::buffer(line->bytes) + written,
        [this, line, written, current = generation](std::error_code error, std::size_t size) {
            if (!error && written + size < line->bytes.size()) {
                {
                    std::lock_guard lock(socketMutex);
                    if (current == generation && connected) {
                        WriteFrom(line, written + size);
                        return;
                    }
                }
                // The connection ended between two pieces; its end has been reported.
                error = asio::error::operation_aborted;
            }
            if (error) {
                {
                    // A Disconnect that cancelled this write reports first.
                    std::lock_guard barrier(socketMutex);
                }
                std::deque<Line> failed;
                failed.push_back(std::move(*line));
                ReportNotSent(std::move(failed), error);
                if (error != asio::error::operation_aborted) {
                    std::unique_lock lock(socketMutex);
                    if (current == generation && connected) {
                        lock.unlock();
                        OnConnectionLost(error);
                    }
                }
                return;
            }
            if (line->report == Report::Always) {
                line->callback(true,
                               "'" + line->message +
                                   "' message was successfully sent to the LiveSplit Server.");
            }
            std::lock_guard lock(socketMutex);
            if (current == generation && connected) {
                WriteNext();
            }
        });
}

void LiveSplitClient::OnConnectionLost(const std::error_code& error) {
    Ended ended;
    {
        std::lock_guard lock(socketMutex);
        if (!connected) {
            return;
        }
        connected = false;
        closedByServer = true;
        ended = CloseSocket();
    }
    ReportNotSent(std::move(ended.unsent), error);
    ReportUnanswered(std::move(ended.unanswered));
    if (connectionLost) {
        connectionLost(false, "The LiveSplit Server closed the connection.");
    }
}

LiveSplitClient::Ended LiveSplitClient::CloseSocket() {
    std::error_code ignored;
    // Cancelling first ends a pending write at once everywhere (Wine keeps one going past
    // the close otherwise). The shutdown fails on a connection the server has already
    // dropped, which is no reason not to close.
    socket.cancel(ignored);
    socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket.close(ignored);
    answerTimer.cancel();
    answerTimerSet = false;
    writing = false;
    writingStopped.notify_all();
    work.reset();
    Ended ended{std::exchange(queued, {}), {}};
    for (auto& query : asked) {
        if (!query.late && query.callback) {
            ended.unanswered.push_back(std::move(query.callback));
        }
    }
    asked.clear();
    reply.clear();
    skippingReply = false;
    return ended;
}

void LiveSplitClient::ReportUnanswered(std::vector<AnswerCallback> queries) {
    for (auto& callback : queries) {
        callback(std::nullopt);
    }
}

void LiveSplitClient::ReportNotSent(std::deque<Line> lines, const std::error_code& error) {
    for (auto& line : lines) {
        line.callback(false, "Error while sending message '" + line.message +
                                 "' to the LiveSplit Server: " + quoted(error.message()) + ".");
    }
}

void LiveSplitClient::Disconnect(ResultCallback callback) {
    if (connecting) {
        callback(false,
                 "Cannot disconnect from the LiveSplit Server while attempting to establish a "
                 "connection...");
        return;
    }
    Ended ended;
    {
        std::lock_guard lock(socketMutex);
        // A connection the server has closed needs no closing, but the user's Disconnect
        // still succeeds: it is what a runner presses to start again.
        if (!connected && !std::exchange(closedByServer, false)) {
            callback(false,
                     "A connection must be established with the LiveSplit Server before "
                     "disconnecting.");
            return;
        }
        if (connected) {
            connected = false;
            ended = CloseSocket();
        }
        // Reported under the lock: the write this cancels reports after it, not before.
        callback(true, "Successfully disconnected from the LiveSplit Server.");
    }
    ReportNotSent(std::move(ended.unsent), asio::error::operation_aborted);
    ReportUnanswered(std::move(ended.unanswered));
}
