//! Carries the stand-in NetcodePlugin's messages between two kordane processes.
#pragma once

#include <array>
#include <asio.hpp>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "LinkFrame.h"

namespace netcode {

// One side listens, the other joins, on a port of 127.0.0.1 or a Unix socket path. Frames
// from the other process are untrusted: a malformed or overlong one, a message before the
// peer's introduction or in another player's name, and a class name with a bracket are
// dropped with a log line and the link goes on. A listening link creates its socket file
// only where nothing is, and removes it when it ends. Callbacks run on the link's own thread.
class NetcodeLink {
  public:
    static constexpr std::size_t kMaxFrame = 8192;

    struct Options {
        bool listen = false;
        std::string address;  // a port number, or a socket path
        int localPlayerId = 1;
        std::string localPlayerName;
        std::function<void(const LinkFrame& frame)> onFrame;
        std::function<void(const std::string& line)> log;
    };

    explicit NetcodeLink(Options options);
    ~NetcodeLink();
    NetcodeLink(const NetcodeLink&) = delete;
    NetcodeLink& operator=(const NetcodeLink&) = delete;

    // Listens, or joins (retrying for a few seconds). False with *error when it cannot.
    bool start(std::string* error);
    // Sends one message of the local player; dropped while no peer is connected. Any thread.
    void send(const std::string& className, const std::string& content);
    bool connected() const { return connected_; }

    class Connection;

    // Called by a connection on the link's thread.
    void onLine(Connection& from, const std::string& line);
    void onClosed(Connection& from, const std::string& reason);
    void logLine(const std::string& line);

  private:
    void accept();
    void adopt(std::shared_ptr<Connection> connection);
    void log(const std::string& line) const;

    Options options_;
    asio::io_context context_;
    // The link's thread serves sends for the link's whole life, with or without a peer.
    asio::executor_work_guard<asio::io_context::executor_type> work_ =
        asio::make_work_guard(context_);
    // The socket file this link created, removed when it ends.
    std::string ownedSocketPath_;
    std::unique_ptr<asio::ip::tcp::acceptor> tcpAcceptor_;
    std::unique_ptr<asio::local::stream_protocol::acceptor> unixAcceptor_;
    std::shared_ptr<Connection> connection_;  // touched only on the link's thread
    std::thread thread_;
    std::atomic<bool> connected_{false};
};

}  // namespace netcode
