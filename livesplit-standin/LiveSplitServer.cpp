#include "LiveSplitServer.h"

#include <algorithm>
#include <array>
#include <deque>
#include <future>
#include <iterator>

#include "LineReader.h"
#include "SplitsFile.h"

namespace livesplit {

class LiveSplitServer::Session : public std::enable_shared_from_this<Session> {
  public:
    Session(LiveSplitServer& server, asio::ip::tcp::socket socket)
        : server_(server), socket_(std::move(socket)) {}

    bool unread() {
        std::error_code error;
        return socket_.is_open() && socket_.available(error) > 0 && !error;
    }

    void read() {
        socket_.async_read_some(
            asio::buffer(buffer_),
            [self = shared_from_this()](const std::error_code& error, std::size_t size) {
                auto onLine = [&](const std::string& line, bool cut) {
                    self->server_.onLine(line, cut, self);
                };
                if (error) {
                    self->reader_.finish(onLine);
                    self->server_.log("LiveSplit Server: a client left (" + error.message() + ")");
                    return;
                }
                self->reader_.feed(std::string_view(self->buffer_.data(), size), onLine);
                self->read();
            });
    }

    void reply(std::string line) {
        outgoing_.push_back(std::move(line) + "\n");
        if (outgoing_.size() == 1) {
            writeNext();
        }
    }

    void close() {
        std::error_code ignored;
        socket_.close(ignored);
    }

  private:
    void writeNext() {
        asio::async_write(socket_, asio::buffer(outgoing_.front()),
                          [self = shared_from_this()](const std::error_code& error, std::size_t) {
                              self->outgoing_.pop_front();
                              if (!error && !self->outgoing_.empty()) {
                                  self->writeNext();
                              }
                          });
    }

    LiveSplitServer& server_;
    asio::ip::tcp::socket socket_;
    std::array<char, 1024> buffer_{};
    LineReader reader_;
    std::deque<std::string> outgoing_;
};

LiveSplitServer::LiveSplitServer(Options options)
    : options_(std::move(options)),
      replies_(options_.replies),
      commands_(options_.commands),
      timer_(options_.segments) {}

LiveSplitServer::~LiveSplitServer() {
    context_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool LiveSplitServer::start(std::string* error) {
    // IPv4 only, as LiveSplit listens: a client that tries ::1 first must fall back.
    try {
        auto acceptor = std::make_unique<asio::ip::tcp::acceptor>(context_);
        const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), options_.port);
        acceptor->open(endpoint.protocol());
#ifndef _WIN32
        // A server stopped and started again takes its port back at once, as LiveSplit's
        // does. Windows allows that without the option, and there the option would let
        // another program take a port that is in use.
        acceptor->set_option(asio::socket_base::reuse_address(true));
#endif
        acceptor->bind(endpoint);
        acceptor->listen();
        acceptors_.push_back(std::move(acceptor));
    } catch (const std::system_error& failure) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " +
                 failure.code().message();
        return false;
    }
    for (auto& acceptor : acceptors_) {
        accept(*acceptor);
    }
    thread_ = std::thread([this] { context_.run(); });
    return true;
}

void LiveSplitServer::accept(asio::ip::tcp::acceptor& acceptor) {
    acceptor.async_accept(
        [this, &acceptor](const std::error_code& error, asio::ip::tcp::socket socket) {
            if (error) {
                return;
            }
            // The session keeps itself alive through its pending reads and writes.
            auto session = std::make_shared<Session>(*this, std::move(socket));
            std::erase_if(sessions_, [](const auto& known) { return known.expired(); });
            sessions_.push_back(session);
            session->read();
            accept(acceptor);
        });
}

bool LiveSplitServer::unread() {
    return std::any_of(sessions_.begin(), sessions_.end(), [](const auto& known) {
        auto session = known.lock();
        return session && session->unread();
    });
}

void LiveSplitServer::settle(std::chrono::milliseconds limit) {
    // Even without a session: a client's connection may be waiting to be accepted, and the
    // passes below give the server's thread the turn that accepts it.
    if (!thread_.joinable()) {
        return;
    }
    auto settled = std::make_shared<std::promise<void>>();
    auto done = settled->get_future();
    asio::post(context_, [this, settled] { settleStep(settled, false); });
    done.wait_for(limit);
}

// Once a client's bytes have left its socket, the handler that acts on them is already queued
// on this thread, so one more pass after "nothing unread" runs after it.
void LiveSplitServer::settleStep(const std::shared_ptr<std::promise<void>>& settled,
                                 bool confirming) {
    const bool pending = unread();
    if (!pending && confirming) {
        settled->set_value();
        return;
    }
    asio::post(context_, [this, settled, pending] { settleStep(settled, !pending); });
}

void LiveSplitServer::dropClients() {
    asio::post(context_, [this] {
        for (const auto& known : sessions_) {
            if (auto session = known.lock()) {
                session->close();
            }
        }
    });
}

bool LiveSplitServer::pressHotkey(const std::string& hotkey) {
    struct Hotkey {
        const char* name;
        const char* word;
    };
    // The timer's words that do what LiveSplit's hotkeys do; pause is looked up below.
    constexpr Hotkey kHotkeys[] = {
        {"split", "startorsplit"}, {"reset", "reset"}, {"undo", "unsplit"},
        {"skip", "skipsplit"},     {"pause", nullptr},
    };
    const auto* found = std::find_if(std::begin(kHotkeys), std::end(kHotkeys),
                                     [&](const Hotkey& known) { return hotkey == known.name; });
    if (found == std::end(kHotkeys)) {
        return false;
    }
    // On the server's thread, in turn with the lines clients sent before.
    auto pressed = std::make_shared<std::promise<void>>();
    auto done = pressed->get_future();
    asio::post(context_, [this, found, pressed] {
        const double at = now();
        const Instant instant{at, wallNow()};
        {
            std::lock_guard lock(mutex_);
            const bool paused = timer_.phase() == TimerPhase::Paused;
            timer_.apply(found->word ? found->word : paused ? "resume" : "pause", instant);
        }
        log("LiveSplit Server: [" + formatTime(at) + "] hotkey " + found->name);
        pressed->set_value();
    });
    done.wait_for(std::chrono::seconds(5));
    return true;
}

double LiveSplitServer::wallNow() {
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    lastWall_ = wall > lastWall_ ? wall : lastWall_ + 1e-7;
    return lastWall_;
}

double LiveSplitServer::now() const {
    if (options_.clock) {
        return options_.clock();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void LiveSplitServer::log(const std::string& text) const {
    if (options_.log) {
        options_.log(text);
    }
}

void LiveSplitServer::onLine(const std::string& line, bool cut,
                             const std::shared_ptr<Session>& session) {
    const double at = now();
    const Instant instant{at, wallNow()};
    LiveSplitTimer::Outcome outcome;
    std::optional<Duration> gameTime;
    {
        std::lock_guard lock(mutex_);
        received_.push_back({at, line});
        outcome = apply(line, instant);
        gameTime = timer_.currentGameTime(at);
    }
    const std::string stamp = "LiveSplit Server: [" + formatTime(at) + "] ";
    // Logged cut short, and without its control bytes, so that the log stays readable.
    auto shown = [&] {
        std::string text;
        for (char c : line.substr(0, 80)) {
            text += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
        }
        return text + (cut || line.size() > 80 ? "..." : "");
    };
    switch (outcome.kind) {
        case LiveSplitTimer::Kind::Unknown:
            log(stamp + "ignored unknown command \"" + shown() + "\"");
            return;
        case LiveSplitTimer::Kind::BadArgument:
            log(stamp + "ignored \"" + shown() + "\": " + outcome.reply);
            return;
        case LiveSplitTimer::Kind::GameTimeWord:
            // Sent ten times a second while a run goes on: the table and the split lines
            // show where it stands.
            if (line.rfind("setgametime", 0) != 0) {
                log(stamp + line);
            }
            return;
        case LiveSplitTimer::Kind::TimerWord:
            // A split shows the game time it recorded.
            log(stamp + line +
                (gameTime && line.find("split") != std::string::npos
                     ? " (game time " + formatFineTime(*gameTime) + ")"
                     : ""));
            return;
        case LiveSplitTimer::Kind::Query:
            // A client may ask many times a second; the answers change nothing worth a line.
            if (replies_) {
                session->reply(outcome.reply);
            }
            return;
    }
}

unsigned short LiveSplitServer::port() const {
    return acceptors_.empty() ? 0 : acceptors_.front()->local_endpoint().port();
}

std::vector<LiveSplitServer::Received> LiveSplitServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

TimerPhase LiveSplitServer::phase() const {
    std::lock_guard lock(mutex_);
    return timer_.phase();
}

int LiveSplitServer::splitIndex() const {
    std::lock_guard lock(mutex_);
    return timer_.splitIndex();
}

std::optional<Duration> LiveSplitServer::gameTime() const {
    std::lock_guard lock(mutex_);
    return timer_.currentGameTime(now());
}

void LiveSplitServer::setSegments(int segments) {
    std::lock_guard lock(mutex_);
    timer_.setSegments(segments);
}

LiveSplitTimer::Outcome LiveSplitServer::apply(const std::string& line, Instant instant) {
    if (!knowsCommand(commands_, line)) {
        return {LiveSplitTimer::Kind::Unknown, {}};
    }
    return timer_.apply(line, instant);
}

bool LiveSplitServer::openSplits(const std::filesystem::path& file, std::string* error) {
    const auto run = readSplitsFile(file, error);
    if (!run) {
        return false;
    }
    std::lock_guard lock(mutex_);
    timer_.setRun(run->segmentNames);
    return true;
}

std::vector<std::string> LiveSplitServer::segmentNames() const {
    std::lock_guard lock(mutex_);
    return timer_.segmentNames();
}

std::string LiveSplitServer::table() const {
    std::lock_guard lock(mutex_);
    return timer_.table(now());
}

}  // namespace livesplit
