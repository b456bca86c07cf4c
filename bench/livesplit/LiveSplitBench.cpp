//! What a LiveSplit command costs the game thread, how soon the server has it, and a burst.
// Prints one table; run it on a quiet machine. Numbers are wall-clock on this machine.
#include <algorithm>
#include <asio.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "livesplit/LiveSplitClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// Accepts one connection at a time and stamps the moment each line is complete.
class StampingServer {
  public:
    StampingServer() : acceptor_(context_, {asio::ip::make_address("127.0.0.1"), 0}) {
        thread_ = std::thread([this] { serve(); });
    }
    ~StampingServer() {
        stop_ = true;
        // Closing the acceptor does not wake a thread blocked in accept: a connection that
        // ends at once does, and the loop then sees stop_.
        std::error_code ignored;
        {
            asio::ip::tcp::socket waker(context_);
            waker.connect(acceptor_.local_endpoint(), ignored);
        }
        thread_.join();
        acceptor_.close(ignored);
    }
    std::string port() const { return std::to_string(acceptor_.local_endpoint().port()); }

    // Waits for n lines in total; returns their receipt times and texts.
    std::vector<std::pair<Clock::time_point, std::string>> waitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(10), [&] { return lines_.size() >= n; });
        return lines_;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

  private:
    void serve() {
        while (!stop_) {
            asio::ip::tcp::socket socket(context_);
            std::error_code error;
            acceptor_.accept(socket, error);
            if (error) {
                return;
            }
            std::string pending;
            char buffer[65536];
            while (true) {
                const std::size_t size = socket.read_some(asio::buffer(buffer), error);
                if (error) {
                    break;
                }
                const auto now = Clock::now();
                pending.append(buffer, size);
                std::size_t end;
                std::lock_guard lock(mutex_);
                while ((end = pending.find("\r\n")) != std::string::npos) {
                    lines_.emplace_back(now, pending.substr(0, end));
                    pending.erase(0, end + 2);
                }
                changed_.notify_all();
            }
        }
    }

    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<Clock::time_point, std::string>> lines_;
};

double micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(p * (values.size() - 1))];
}

}  // namespace

int main() {
    constexpr int kSamples = 2000;
    constexpr int kBurst = 1000;
    StampingServer server;
    LiveSplitClient client;
    std::atomic<int> reports{0};
    const ResultCallback count = [&](bool, std::string) { ++reports; };
    client.Connect("127.0.0.1", server.port(), count);
    while (!client.IsConnected()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    // One command at a time: the cost of Send on the game thread and the time to receipt.
    std::vector<double> sendCost;
    std::vector<double> latency;
    for (int i = 0; i < kSamples; ++i) {
        server.clear();
        const auto before = Clock::now();
        client.Send("split", count);
        const auto returned = Clock::now();
        const auto received = server.waitFor(1).front().first;
        sendCost.push_back(micros(returned - before));
        latency.push_back(micros(received - before));
    }

    // The same line written with one blocking write on a plain loopback socket.
    std::vector<double> rawLatency;
    {
        StampingServer rawServer;
        asio::io_context context;
        asio::ip::tcp::socket socket(context);
        socket.connect({asio::ip::make_address("127.0.0.1"),
                        static_cast<unsigned short>(std::stoi(rawServer.port()))});
        socket.set_option(asio::ip::tcp::no_delay(true));
        for (int i = 0; i < kSamples; ++i) {
            rawServer.clear();
            const auto before = Clock::now();
            asio::write(socket, asio::buffer(std::string("split\r\n")));
            rawLatency.push_back(micros(rawServer.waitFor(1).front().first - before));
        }
    }

    // A burst of commands issued in one frame: all arrive, in order.
    server.clear();
    const auto burstStart = Clock::now();
    for (int i = 0; i < kBurst; ++i) {
        client.Send("split " + std::to_string(i), count);
    }
    const auto burstIssued = Clock::now();
    const auto lines = server.waitFor(kBurst);
    bool inOrder = lines.size() == static_cast<std::size_t>(kBurst);
    for (std::size_t i = 0; inOrder && i < lines.size(); ++i) {
        inOrder = lines[i].second == "split " + std::to_string(i);
    }

    std::printf("LiveSplit command cost and latency (%d samples each)\n", kSamples);
    std::printf("  Send() on the game thread      p50 %8.1f us   p99 %8.1f us\n",
                percentile(sendCost, 0.5), percentile(sendCost, 0.99));
    std::printf("  command to server receipt      p50 %8.1f us   p99 %8.1f us\n",
                percentile(latency, 0.5), percentile(latency, 0.99));
    std::printf("  blocking loopback write        p50 %8.1f us   p99 %8.1f us\n",
                percentile(rawLatency, 0.5), percentile(rawLatency, 0.99));
    std::printf("  latency ratio to the raw write p50 %8.2f x    p99 %8.2f x\n",
                percentile(latency, 0.5) / percentile(rawLatency, 0.5),
                percentile(latency, 0.99) / percentile(rawLatency, 0.99));
    std::printf(
        "Burst of %d commands in one frame: issued in %.1f us, all received after %.1f us, "
        "%s\n",
        kBurst, micros(burstIssued - burstStart),
        lines.empty() ? 0.0 : micros(lines.back().first - burstStart),
        inOrder ? "all in order" : "MISSING OR OUT OF ORDER");
    return inOrder ? 0 : 1;
}
