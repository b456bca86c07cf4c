/*
 * Links two players over one stream socket, either TCP on the loopback address or a Unix socket,
 * and exchanges text frames ended by newlines. Once started, a single thread runs the asio
 * context, and accepting, reading, writing and changes of peer happen in its handlers; send and
 * the destructor post work to it instead of touching the connection. Bytes read are gathered into
 * lines, decoded and checked against the peer's introduction, then passed to the onFrame callback.
 * The link holds at most one live connection, and a newer one takes the place of the older.
 */
#include "NetcodeLink.h"

#include <charconv>
#include <chrono>
#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <utility>

namespace netcode {
namespace {

// A join tries every 100 ms for about ten seconds, so the joining side may be started before the
// listening one.
constexpr auto kJoinRetryFor = std::chrono::seconds(10);
constexpr auto kJoinRetryEvery = std::chrono::milliseconds(100);
constexpr auto kDrainFor = std::chrono::seconds(2);

// Decides what kind of address was given: text that is wholly a number from 1 to 65535 is a port.
// Anything else, such as "0", "70000" or "80x", gives nullopt, and start then takes it as the path
// of a Unix socket.
std::optional<unsigned short> asPort(const std::string& address) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(address.data(), address.data() + address.size(), value);
    if (error != std::errc() || end != address.data() + address.size() || value == 0 ||
        value > 65535) {
        return std::nullopt;
    }
    return static_cast<unsigned short>(value);
}

}  // namespace

// One peer connection over either kind of socket. Lives on the link's thread.
class NetcodeLink::Connection : public std::enable_shared_from_this<Connection> {
  public:
    virtual ~Connection() = default;
    virtual void start(NetcodeLink& link) = 0;
    // Takes a frame without its line end; the implementation adds it.
    virtual void write(std::string line) = 0;
    // Calls done once everything queued has been written (or the write failed).
    virtual void whenIdle(std::function<void()> done) = 0;
    virtual void close() = 0;

    // The player the peer introduced itself as; its messages carry no other identity.
    std::optional<int> peerPlayerId;
};

// The same code serves TCP and Unix sockets. Each pending read or write holds a shared_ptr to the
// connection, so the object and its buffers outlive the operation even after the link has let go
// of it.
template <typename Socket>
class SocketConnection : public NetcodeLink::Connection {
  public:
    explicit SocketConnection(Socket socket) : socket_(std::move(socket)) {}

    void start(NetcodeLink& link) override {
        link_ = &link;
        read();
    }

    void write(std::string line) override {
        outgoing_.push_back(std::move(line) + "\n");
        // Only the line that finds the queue empty starts a write; later ones wait for the handler
        // of the write in progress. Two async_write calls at once on one socket could mix their
        // bytes.
        if (outgoing_.size() == 1) {
            writeNext();
        }
    }

    // Runs the callback at once when nothing is queued. Only one callback is kept, so a second
    // call while lines are waiting replaces the first.
    void whenIdle(std::function<void()> done) override {
        if (outgoing_.empty()) {
            done();
        } else {
            idle_ = std::move(done);
        }
    }

    void close() override {
        std::error_code ignored;
        socket_.close(ignored);
    }

  private:
    // A read returns whatever bytes have arrived, which may be part of a line or several lines.
    // The unfinished rest stays in pending_ until a later read brings its newline.
    void read() {
        socket_.async_read_some(
            asio::buffer(buffer_), [self = this->shared_from_this(), this](
                                       const std::error_code& error, std::size_t size) {
                // Closing the socket from this side ends up here too, as a cancelled read;
                // onClosed tells by the connection whether it was the live one.
                if (error) {
                    link_->onClosed(*this, error.message());
                    return;
                }
                for (std::size_t i = 0; i < size; ++i) {
                    const char c = buffer_[i];
                    if (c != '\n') {
                        // Past kMaxFrame the bytes are thrown away and only the flag remembers
                        // them, so a peer that sends no newline cannot grow the buffer without
                        // limit. The frame after the next newline is read normally.
                        if (pending_.size() < NetcodeLink::kMaxFrame) {
                            pending_ += c;
                        } else {
                            overlong_ = true;
                        }
                        continue;
                    }
                    if (overlong_) {
                        link_->logLine("Netcode link: dropped an overlong frame from the peer");
                    } else {
                        link_->onLine(*this, pending_);
                    }
                    pending_.clear();
                    overlong_ = false;
                }
                read();
            });
    }

    void writeNext() {
        // The buffer refers to the string at the front of the queue without copying it, so that
        // string must stay there until the handler runs. Lines pushed at the back of a deque do
        // not move it.
        asio::async_write(
            socket_, asio::buffer(outgoing_.front()),
            [self = this->shared_from_this(), this](const std::error_code& error, std::size_t) {
                outgoing_.pop_front();
                if (error) {
                    // Nothing more reaches this peer; the read side reports the end.
                    outgoing_.clear();
                }
                if (!outgoing_.empty()) {
                    writeNext();
                } else if (idle_) {
                    // Moved out and cleared before the call, so the callback runs once and may
                    // itself register another.
                    auto done = std::move(idle_);
                    idle_ = nullptr;
                    done();
                }
            });
    }

    Socket socket_;
    NetcodeLink* link_ = nullptr;
    std::array<char, 4096> buffer_{};
    std::string pending_;
    bool overlong_ = false;
    std::deque<std::string> outgoing_;
    std::function<void()> idle_;
};

NetcodeLink::NetcodeLink(Options options) : options_(std::move(options)) {}

// The order matters: drain the queue, stop the context, join the thread, and only then close the
// acceptor and remove the socket file, when no handler can be using them.
NetcodeLink::~NetcodeLink() {
    if (thread_.joinable()) {
        // Messages sent just before the end (a relayed reset as the player leaves) still go
        // out: the link's thread writes what is queued, then stops, or gives up after a while.
        auto drained = std::make_shared<std::promise<void>>();
        // The promise is shared with the handler because the wait below can time out; a handler
        // that runs late must not write to a local that is gone.
        auto done = drained->get_future();
        // Posted because connection_ belongs to the link's thread. It also runs after sends posted
        // earlier, so their lines are already queued when whenIdle looks.
        asio::post(context_, [this, drained] {
            if (connection_) {
                connection_->whenIdle([drained] { drained->set_value(); });
            } else {
                drained->set_value();
            }
        });
        done.wait_for(kDrainFor);
    }
    context_.stop();
    if (thread_.joinable()) {
        thread_.join();
    }
    // ownedSocketPath_ is empty unless this link bound the path itself, so a joining or failed
    // link removes nothing.
    unixAcceptor_.reset();
    if (!ownedSocketPath_.empty()) {
        std::error_code ignored;
        // Only while a socket is still there: never whatever took its place.
        if (std::filesystem::is_socket(
                std::filesystem::symlink_status(ownedSocketPath_, ignored))) {
            std::filesystem::remove(ownedSocketPath_, ignored);
        }
    }
}

void NetcodeLink::log(const std::string& line) const {
    if (options_.log) {
        options_.log(line);
    }
}

void NetcodeLink::logLine(const std::string& line) {
    log(line);
}

// Listening returns without waiting for a peer, while joining blocks the caller until it connects
// or the retry time runs out. False comes with a reason in *error, and the thread has not been
// started then.
bool NetcodeLink::start(std::string* error) {
    const auto port = asPort(options_.address);
    try {
        if (options_.listen) {
            if (port) {
                tcpAcceptor_ = std::make_unique<asio::ip::tcp::acceptor>(
                    context_, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), *port));
            } else {
                // A mistyped path must not cost a file: whatever is there stays, even a socket
                // another run left behind.
                std::error_code missing;
                // symlink_status does not follow links, so a link that points nowhere also counts
                // as something already there.
                const auto there = std::filesystem::symlink_status(options_.address, missing);
                if (there.type() != std::filesystem::file_type::not_found) {
                    *error = "cannot listen on " + options_.address +
                             ": something is already there (remove it first if it is a socket "
                             "left by an earlier run)";
                    return false;
                }
                unixAcceptor_ = std::make_unique<asio::local::stream_protocol::acceptor>(
                    context_, asio::local::stream_protocol::endpoint(options_.address));
                // Set only after the acceptor was made: if binding throws, the destructor has no
                // path to remove.
                ownedSocketPath_ = options_.address;
            }
            accept();
        } else {
            const auto until = std::chrono::steady_clock::now() + kJoinRetryFor;
            // Each round uses a fresh socket, since one whose connect failed is not reused.
            while (true) {
                std::error_code failure;
                if (port) {
                    asio::ip::tcp::socket socket(context_);
                    socket.connect({asio::ip::make_address("127.0.0.1"), *port}, failure);
                    if (!failure) {
                        adopt(std::make_shared<SocketConnection<asio::ip::tcp::socket>>(
                            std::move(socket)));
                        break;
                    }
                } else {
                    asio::local::stream_protocol::socket socket(context_);
                    socket.connect(asio::local::stream_protocol::endpoint(options_.address),
                                   failure);
                    if (!failure) {
                        adopt(std::make_shared<
                              SocketConnection<asio::local::stream_protocol::socket>>(
                            std::move(socket)));
                        break;
                    }
                }
                // Checked after the attempt, so at least one is made, and the message gives the
                // reason of the last failure.
                if (std::chrono::steady_clock::now() >= until) {
                    *error = "cannot join " + options_.address + ": " + failure.message();
                    return false;
                }
                std::this_thread::sleep_for(kJoinRetryEvery);
            }
        }
    } catch (const std::system_error& failure) {
        *error = "cannot listen on " + options_.address + ": " + failure.code().message();
        return false;
    }
    // Started last, when an accept or a read is already pending: run returns as soon as the
    // context has no work. Until here no second thread exists, so adopting a joined socket on the
    // caller's thread does not race with a handler.
    thread_ = std::thread([this] { context_.run(); });
    return true;
}

void NetcodeLink::accept() {
    // Generic because the two acceptors deliver different socket types. After each peer it accepts
    // again, which is how a later peer gets to replace the current one.
    auto adoptSocket = [this](auto socket) {
        using Socket = decltype(socket);
        adopt(std::make_shared<SocketConnection<Socket>>(std::move(socket)));
        accept();
    };
    if (tcpAcceptor_) {
        tcpAcceptor_->async_accept(
            [adoptSocket](const std::error_code& error, asio::ip::tcp::socket socket) {
                if (!error) {
                    adoptSocket(std::move(socket));
                }
            });
    } else if (unixAcceptor_) {
        unixAcceptor_->async_accept([adoptSocket](const std::error_code& error,
                                                  asio::local::stream_protocol::socket socket) {
            if (!error) {
                adoptSocket(std::move(socket));
            }
        });
    }
}

void NetcodeLink::adopt(std::shared_ptr<Connection> connection) {
    // A match here has two players: a newer peer replaces the older one.
    if (connection_) {
        // The old connection's read fails because of this, but its handler runs later, when
        // connection_ already holds the new peer, so onClosed ignores it.
        connection_->close();
    }
    connection_ = std::move(connection);
    connection_->start(*this);
    // The introduction is the first line queued on a new connection, because the receiving side
    // drops messages that come before it.
    LinkFrame hello;
    hello.kind = LinkFrame::Kind::Hello;
    hello.playerId = options_.localPlayerId;
    hello.name = options_.localPlayerName;
    connection_->write(hello.encode());
    connected_ = true;
}

// The first introduction fixes the peer's player id, and every message must carry that id: after
// "HELLO 2 ..." a "MSG 3 ..." is dropped. A frame that breaks a rule is logged and skipped, and
// the connection stays open.
void NetcodeLink::onLine(Connection& from, const std::string& line) {
    auto frame = LinkFrame::decode(line);
    if (!frame) {
        log("Netcode link: dropped a malformed frame from the peer");
        return;
    }
    if (frame->kind == LinkFrame::Kind::Hello) {
        if (from.peerPlayerId) {
            log("Netcode link: dropped a second introduction from the peer");
            return;
        }
        from.peerPlayerId = frame->playerId;
        log("Netcode link: peer connected (player " + std::to_string(frame->playerId) + ")");
    } else if (!from.peerPlayerId) {
        log("Netcode link: dropped a message from a peer that has not introduced itself");
        return;
    } else if (frame->playerId != *from.peerPlayerId) {
        log("Netcode link: dropped a message in the name of player " +
            std::to_string(frame->playerId) + " from player " + std::to_string(*from.peerPlayerId));
        return;
    } else if (frame->className.find_first_of("[]") != std::string::npos) {
        // The receiving plugin reads the class up to the first bracket.
        log("Netcode link: dropped a message whose class name holds a bracket");
        return;
    }
    // Called on the link's thread for accepted introductions as well as messages, so a slow
    // callback holds up reading and writing.
    if (options_.onFrame) {
        options_.onFrame(*frame);
    }
}

void NetcodeLink::onClosed(Connection& from, const std::string& reason) {
    if (&from != connection_.get()) {
        // A peer that a newer one replaced: the live peer stays.
        return;
    }
    // This does not destroy the connection whose handler is running: the handler holds its own
    // shared_ptr to it.
    connection_.reset();
    connected_ = false;
    log("Netcode link: the peer left (" + reason + ")");
}

// The frame is encoded on the caller's thread and the line moved into the posted handler, so the
// arguments need not outlive the call. Having no peer is found out only in the handler: the
// message is then logged and dropped, not kept for a later one.
void NetcodeLink::send(const std::string& className, const std::string& content) {
    LinkFrame frame;
    frame.playerId = options_.localPlayerId;
    frame.className = className;
    frame.content = content;
    asio::post(context_, [this, line = frame.encode()] {
        if (connection_ && connected_) {
            connection_->write(line);
        } else {
            log("Netcode link: no other player to send to");
        }
    });
}

}  // namespace netcode
