//! A bare TCP listener on the loopback for client tests: keeps every byte it receives.
#pragma once

#include <array>
#include <asio.hpp>
#include <chrono>
#include <list>
#include <mutex>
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
                                   readFrom(socket);
                               });
    }

    bool read_;
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    std::list<asio::ip::tcp::socket> sockets_;
    std::array<char, 4096> buffer_{};
    mutable std::mutex mutex_;
    std::string bytes_;
    std::thread thread_;
};

}  // namespace testing_support
