//! A bare TCP listener on the loopback for client tests: keeps every byte it receives.
#pragma once

#include <array>
#include <asio.hpp>
#include <chrono>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace testing_support {

class RawServer {
  public:
    // port 0 picks a free one. With read false, connections are accepted and never read.
    explicit RawServer(unsigned short port = 0, bool read = true)
        : read_(read), acceptor_(context_) {
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
        acceptor_.open(endpoint.protocol());
        acceptor_.set_option(asio::socket_base::reuse_address(true));
        if (!read) {
            // A fixed, small window for the connections it accepts: the system would otherwise
            // grow it to tens of megabytes and take in a write meant to stay pending.
            acceptor_.set_option(asio::socket_base::receive_buffer_size(64 * 1024));
        }
        acceptor_.bind(endpoint);
        acceptor_.listen();
        accept();
        thread_ = std::thread([this] { context_.run(); });
    }
    ~RawServer() {
        context_.stop();
        thread_.join();
    }

    unsigned short port() const { return acceptor_.local_endpoint().port(); }
    std::string portText() const { return std::to_string(port()); }

    std::string bytes() const {
        std::lock_guard lock(mutex_);
        return bytes_;
    }
    // Waits up to `limit` for the received bytes to reach `size`.
    std::string waitForBytes(std::size_t size,
                             std::chrono::milliseconds limit = std::chrono::seconds(2)) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (bytes().size() < size && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return bytes();
    }
    // A server made not to read starts reading every connection, old and new.
    void startReading() {
        asio::post(context_, [this] {
            read_ = true;
            for (auto& socket : sockets_) {
                readFrom(socket);
            }
        });
    }
    // From now on each whole line received (without its CR LF) is passed to answer, on the
    // server's thread, and what it returns is written back as a line ending in CR LF; nothing
    // for no reply. Text written with `write` goes out as it is.
    using Responder = std::function<std::optional<std::string>(const std::string& line)>;
    void answerWith(Responder answer) {
        asio::post(context_, [this, answer = std::move(answer)] { answer_ = answer; });
    }
    // Writes text to every accepted connection, as a server's reply would go.
    void write(std::string text) {
        asio::post(context_, [this, text = std::move(text)] {
            for (auto& socket : sockets_) {
                std::error_code ignored;
                asio::write(socket, asio::buffer(text), ignored);
            }
        });
    }
    // Closes every accepted connection and the listener.
    void closeAll() {
        asio::post(context_, [this] {
            std::error_code ignored;
            acceptor_.close(ignored);
            for (auto& socket : sockets_) {
                socket.close(ignored);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

  private:
    void accept() {
        acceptor_.async_accept([this](const std::error_code& error, asio::ip::tcp::socket socket) {
            if (error) {
                return;
            }
            sockets_.push_back(std::move(socket));
            if (read_) {
                readFrom(sockets_.back());
            }
            accept();
        });
    }
    void readFrom(asio::ip::tcp::socket& socket) {
        socket.async_read_some(asio::buffer(buffer_),
                               [this, &socket](const std::error_code& error, std::size_t size) {
                                   if (error) {
                                       return;
                                   }
                                   {
                                       std::lock_guard lock(mutex_);
                                       bytes_.append(buffer_.data(), size);
                                   }
                                   answer(socket, size);
                                   readFrom(socket);
                               });
    }

    void answer(asio::ip::tcp::socket& socket, std::size_t size) {
        if (!answer_) {
            return;
        }
        line_.append(buffer_.data(), size);
        for (auto end = line_.find("\r\n"); end != std::string::npos; end = line_.find("\r\n")) {
            const auto reply = answer_(line_.substr(0, end));
            line_.erase(0, end + 2);
            if (reply) {
                std::error_code ignored;
                asio::write(socket, asio::buffer(*reply + "\r\n"), ignored);
            }
        }
    }

    bool read_;
    Responder answer_;
    std::string line_;
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    std::list<asio::ip::tcp::socket> sockets_;
    std::array<char, 64 * 1024> buffer_{};
    mutable std::mutex mutex_;
    std::string bytes_;
    std::thread thread_;
};

}  // namespace testing_support
