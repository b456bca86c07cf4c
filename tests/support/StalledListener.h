//! A loopback port whose connection attempts hang: it listens but never accepts.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testing_support {

// Fills the listen queue with connections of its own; the system then drops further
// connection requests, so a client's connect stays pending until it gives up.
class StalledListener {
  public:
    // port 0 picks a free one.
    explicit StalledListener(unsigned short port = 0) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        int yes = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(listener_, 0);
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        for (int i = 0; i < 16; ++i) {
            int fd = socket(AF_INET, SOCK_STREAM, 0);
            fcntl(fd, F_SETFL, O_NONBLOCK);
            connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
            fillers_.push_back(fd);
            pollfd wait{fd, POLLOUT, 0};
            if (poll(&wait, 1, 200) == 0) {
                stalled_ = true;
                break;
            }
        }
    }
    ~StalledListener() {
        for (int fd : fillers_) {
            close(fd);
        }
        close(listener_);
    }
    StalledListener(const StalledListener&) = delete;
    StalledListener& operator=(const StalledListener&) = delete;

    bool stalled() const { return stalled_; }
    std::string portText() const { return std::to_string(port_); }

  private:
    int listener_ = -1;
    unsigned short port_ = 0;
    std::vector<int> fillers_;
    bool stalled_ = false;
};

}  // namespace testing_support
