#include "LiveSplitServer.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>

#include "LineReader.h"
#include "SplitsFile.h"

namespace livesplit {

struct LiveSplitServer::Client {
    explicit Client(asio::ip::tcp::socket connected) : socket(std::move(connected)) {}
    asio::ip::tcp::socket socket;
    LineReader reader;
    // Replies the socket has not taken yet.
    std::string outgoing;
    bool closing = false;
};

LiveSplitServer::LiveSplitServer(Options options)
    : options_(std::move(options)),
      replies_(options_.replies),
      commands_(options_.commands),
      timer_(options_.segments) {}

LiveSplitServer::~LiveSplitServer() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(ioMutex_);
            stopping_ = true;
            wakeLocked();
        }
        thread_.join();
    }
    // The clients' sockets close here, after the thread: nothing waits on them any more.
}

bool LiveSplitServer::start(std::string* error) {
    // IPv4 only, as LiveSplit listens: a client that tries ::1 first must fall back.
    try {
        acceptor_ = std::make_unique<asio::ip::tcp::acceptor>(context_);
        const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), options_.port);
        acceptor_->open(endpoint.protocol());
#ifndef _WIN32
        // A server stopped and started again takes its port back at once, as LiveSplit's
        // does. Windows allows that without the option, and there the option would let
        // another program take a port that is in use.
        acceptor_->set_option(asio::socket_base::reuse_address(true));
#endif
        acceptor_->bind(endpoint);
        acceptor_->listen();
        acceptor_->non_blocking(true);
    } catch (const std::system_error& failure) {
        *error = "cannot listen on 127.0.0.1:" + std::to_string(options_.port) + ": " +
                 failure.code().message();
        acceptor_.reset();
        return false;
    }
    try {
        const asio::ip::udp::endpoint loopback(asio::ip::address_v4::loopback(), 0);
        wakeReceiver_ = std::make_unique<asio::ip::udp::socket>(context_, loopback);
        wakeReceiver_->non_blocking(true);
        wakeSender_ = std::make_unique<asio::ip::udp::socket>(context_, loopback);
        wakeSender_->connect(wakeReceiver_->local_endpoint());
    } catch (const std::system_error& failure) {
        *error = "cannot make the server's wake-up socket: " + failure.code().message();
        acceptor_.reset();
        return false;
    }
    thread_ = std::thread([this] { serve(); });
    return true;
}

void LiveSplitServer::wakeLocked() {
    std::error_code ignored;
    wakeSender_->send(asio::buffer("w", 1), 0, ignored);
}

std::vector<SocketWatch> LiveSplitServer::watchesLocked(bool forReads, bool forWrites) {
    std::vector<SocketWatch> watches;
    watches.reserve(clients_.size() + 2);
    watches.push_back(SocketWatch{static_cast<SocketHandle>(wakeReceiver_->native_handle())});
    watches.push_back(SocketWatch{static_cast<SocketHandle>(acceptor_->native_handle())});
    for (const auto& client : clients_) {
        watches.push_back(SocketWatch{static_cast<SocketHandle>(client->socket.native_handle()),
                                      forReads, forWrites && !client->outgoing.empty()});
    }
    return watches;
}

bool LiveSplitServer::hasWorkLocked() {
    if (busy_) {
        return true;
    }
    // One wait that only looks, for every socket at once: under Wine any look at a socket goes
    // through Wine's server, and one is cheaper than one for each socket.
    auto watches = watchesLocked(!options_.paced, false);
    return waitForSockets(watches, 0) &&
           std::any_of(watches.begin(), watches.end(), [](const auto& w) { return w.readable; });
}

void LiveSplitServer::settle(std::chrono::milliseconds limit) {
    if (!thread_.joinable()) {
        return;
    }
    {
        std::unique_lock lock(ioMutex_);
        idle_.wait_for(lock, limit, [this] { return !hasWorkLocked(); });
    }
    // Paced, the clients' lines (on connections accepted just now too) are read here.
    settleReceived();
}

void LiveSplitServer::settleReceived() {
    if (!thread_.joinable()) {
        return;
    }
    // Read and acted on here: waking the server's thread and waiting for it costs far more under
    // Wine (each a request to Wine's server) than reading. The server's thread is woken only for
    // what is its own: a reply the socket would not take yet, a connection that ended.
    std::lock_guard serving(serveMutex_);
    bool leftToServer = false;
    for (const auto& client : clients_) {
        if (!client->closing) {
            readFrom(*client);
        }
        leftToServer = leftToServer || client->closing || !client->outgoing.empty();
    }
    if (leftToServer) {
        std::lock_guard lock(ioMutex_);
        wakeLocked();
    }
}

void LiveSplitServer::dropClients() {
    if (!thread_.joinable()) {
        return;
    }
    std::lock_guard lock(ioMutex_);
    dropping_ = true;
    wakeLocked();
}

void LiveSplitServer::serve() {
    std::vector<SocketWatch> watches;
    // Paced, the clients' lines are the host's to read; a look now and then reads what it left.
    auto lookAtClients = std::chrono::steady_clock::now();
    while (true) {
        const auto now = std::chrono::steady_clock::now();
        const bool looking = !options_.paced || now >= lookAtClients;
        {
            std::lock_guard serving(serveMutex_);
            std::lock_guard lock(ioMutex_);
            if (stopping_) {
                return;
            }
            watches = watchesLocked(looking, true);
        }
        int timeoutMs = -1;
        if (options_.paced) {
            if (looking) {
                lookAtClients = now + kPacedLook;
            }
            timeoutMs = looking ? 0
                                : static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(
                                                       lookAtClients - now)
                                                       .count());
        }
        if (!waitForSockets(watches, timeoutMs) && timeoutMs >= 0) {
            continue;
        }
        std::lock_guard serving(serveMutex_);
        bool dropping = false;
        std::vector<const Hotkey*> hotkeys;
        {
            // Set before anything is read, so that a thread that finds nothing left to read
            // finds the server busy until what was read has been acted on.
            std::lock_guard lock(ioMutex_);
            busy_ = true;
            dropping = std::exchange(dropping_, false);
            hotkeys = std::exchange(hotkeys_, {});
        }
        if (watches[0].readable) {
            std::array<char, 16> datagram{};
            std::error_code error;
            while (wakeReceiver_->receive(asio::buffer(datagram), 0, error) > 0 && !error) {
            }
        }
        if (watches[1].readable) {
            acceptClients();
        }
        // The first two are the wake-up and the listener; clients accepted just now were not
        // waited on, and the next wait takes them in.
        for (std::size_t i = 2; i < watches.size(); ++i) {
            Client& client = *clients_[i - 2];
            if (watches[i].readable && !client.closing) {
                readFrom(client);
            }
            if (watches[i].writable && !client.closing) {
                writeTo(client);
            }
            if (dropping) {
                client.closing = true;
            }
        }
        for (const Hotkey* hotkey : hotkeys) {
            press(*hotkey);
        }
        {
            std::lock_guard lock(ioMutex_);
            std::erase_if(clients_, [](const auto& client) { return client->closing; });
            busy_ = false;
        }
        idle_.notify_all();
    }
}

void LiveSplitServer::acceptClients() {
    while (true) {
        asio::ip::tcp::socket socket(context_);
        std::error_code error;
        acceptor_->accept(socket, error);
        if (error) {
            return;  // none left (or one that failed on the way, which its client sees)
        }
        socket.non_blocking(true, error);
        std::lock_guard lock(ioMutex_);
        clients_.push_back(std::make_unique<Client>(std::move(socket)));
    }
}

void LiveSplitServer::readFrom(Client& client) {
    auto onLine = [&](const std::string& line, bool cut) { this->onLine(line, cut, client); };
    std::array<char, 4096> buffer{};
    while (!client.closing) {
        std::error_code error;
        const std::size_t size = client.socket.read_some(asio::buffer(buffer), error);
        if (error == asio::error::would_block || error == asio::error::try_again) {
            return;
        }
        if (error) {
            client.reader.finish(onLine);
            log("LiveSplit Server: a client left (" + error.message() + ")");
            client.closing = true;
            return;
        }
        client.reader.feed(std::string_view(buffer.data(), size), onLine);
        // A read that did not fill the buffer took all there was: asking again would only be
        // told so, at the cost of another request to Wine's server there. What comes later is
        // read at the next settle, or when the socket next shows it readable.
        if (size < buffer.size()) {
            return;
        }
    }
}

void LiveSplitServer::writeTo(Client& client) {
    while (!client.outgoing.empty()) {
        std::error_code error;
        const std::size_t size = client.socket.write_some(asio::buffer(client.outgoing), error);
        if (error == asio::error::would_block || error == asio::error::try_again) {
            return;
        }
        if (error) {
            // The read that follows sees the connection gone and ends it.
            client.outgoing.clear();
            return;
        }
        client.outgoing.erase(0, size);
    }
}

// The timer's words that do what LiveSplit's hotkeys do; pause is looked up when pressed.
const LiveSplitServer::Hotkey LiveSplitServer::kHotkeys[5] = {
    {"split", "startorsplit"}, {"reset", "reset"}, {"undo", "unsplit"},
    {"skip", "skipsplit"},     {"pause", nullptr},
};

bool LiveSplitServer::pressHotkey(const std::string& hotkey) {
    const auto* found = std::find_if(std::begin(kHotkeys), std::end(kHotkeys),
                                     [&](const Hotkey& known) { return hotkey == known.name; });
    if (found == std::end(kHotkeys)) {
        return false;
    }
    // Pressed after the lines clients sent before, and acted on by the server's thread in
    // turn with them.
    settle();
    std::unique_lock lock(ioMutex_);
    if (!thread_.joinable()) {
        lock.unlock();
        press(*found);
        return true;
    }
    hotkeys_.push_back(found);
    wakeLocked();
    idle_.wait_for(lock, std::chrono::seconds(5), [this] { return hotkeys_.empty() && !busy_; });
    return true;
}

void LiveSplitServer::press(const Hotkey& hotkey) {
    const double at = now();
    const Instant instant{at, wallNow()};
    {
        std::lock_guard lock(mutex_);
        const bool paused = timer_.phase() == TimerPhase::Paused;
        timer_.apply(hotkey.word ? hotkey.word : paused ? "resume" : "pause", instant);
    }
    log("LiveSplit Server: [" + formatTime(at) + "] hotkey " + hotkey.name);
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

void LiveSplitServer::onLine(const std::string& line, bool cut, Client& client) {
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
                client.outgoing += outcome.reply + "\n";
                writeTo(client);
            }
            return;
    }
}

unsigned short LiveSplitServer::port() const {
    return acceptor_ ? acceptor_->local_endpoint().port() : 0;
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
