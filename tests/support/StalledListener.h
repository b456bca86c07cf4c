//! A loopback port whose connection attempts hang: it listens but never accepts.
#pragma once

#include <asio.hpp>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Fills the listen queue with connections of its own; the system then drops further
// connection requests, so a client's connect stays pending until it gives up.
class StalledListener {
  public:
    // port 0 picks a free one.
    explicit StalledListener(unsigned short port = 0) : acceptor_(context_) {
        const asio::ip::tcp::endpoint endpoint(asio::ip::address_v4::loopback(), port);
        std::error_code error;
        acceptor_.open(endpoint.protocol(), error);
        acceptor_.set_option(asio::socket_base::reuse_address(true), error);
        acceptor_.bind(endpoint, error);
        acceptor_.listen(0, error);
        if (error) {
            return;
        }
        port_ = acceptor_.local_endpoint().port();
        const asio::ip::tcp::endpoint target(asio::ip::address_v4::loopback(), port_);
        for (int i = 0; i < 16 && !stalled_; ++i) {
            auto filler = std::make_unique<asio::ip::tcp::socket>(context_);
            bool finished = false;
            filler->async_connect(target, [&finished](const std::error_code&) { finished = true; });
            context_.restart();
            context_.run_for(std::chrono::milliseconds(200));
            stalled_ = !finished;
            fillers_.push_back(std::move(filler));
        }
    }
    ~StalledListener() {
        std::error_code ignored;
        for (auto& filler : fillers_) {
            filler->close(ignored);
        }
        acceptor_.close(ignored);
    }
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    bool stalled() const { return stalled_; }
    unsigned short port() const { return port_; }
    std::string portText() const { return std::to_string(port_); }

  private:
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    unsigned short port_ = 0;
    std::vector<std::unique_ptr<asio::ip::tcp::socket>> fillers_;
    bool stalled_ = false;
};

}  // namespace testing_support
