//! What sending LiveSplit the run's game time adds to a game tick: ticks of a run going on,
//! with game time on and off, through the real library in the stand-in host. A run on sends
//! one line every twelfth tick; the figure is the mean over all ticks.
#include <benchmark/benchmark.h>

#include <array>
#include <asio.hpp>
#include <atomic>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "AllocationCount.h"
#include "LibraryHost.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"

namespace {

// A LiveSplit Server that takes every byte and does nothing with it, without allocating, so
// that the process's allocations are the plugin's and the host's.
class Sink {
  public:
    Sink() : acceptor_(context_, {asio::ip::address_v4::loopback(), 0}) {
        thread_ = std::thread([this] {
            std::error_code error;
            asio::ip::tcp::socket socket(context_);
            acceptor_.accept(socket, error);
            std::array<char, 4096> buffer;
            while (!error && !stop_) {
                socket.read_some(asio::buffer(buffer), error);
            }
        });
    }
    ~Sink() {
        stop_ = true;
        std::error_code ignored;
        acceptor_.close(ignored);
        thread_.join();
    }
    unsigned short port() const { return acceptor_.local_endpoint().port(); }

  private:
    asio::io_context context_;
    asio::ip::tcp::acceptor acceptor_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class RunGoingOn {
  public:
    RunGoingOn(int cars, bool gameTime) {
        run("speedrun_livesplit_port " + std::to_string(server_.port()));
        run(std::string("speedrun_livesplit_gametime ") + (gameTime ? "1" : "0"));
        run("sim_map test");
        for (int id = 2; id <= cars; ++id) {
            run("sim_player_add " + std::to_string(id) + " Player" + std::to_string(id));
        }
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        run("speedrun_livesplit_start");
        // Past the first ticks, which fill the plugin's buffers.
        for (int i = 0; i < 240; ++i) {
            host_.tick();
        }
    }
    void tick() { host_.tick(); }

  private:
    void run(const std::string& line) { host_.run(line); }

    // Declared first: it goes after the host, whose plugin it serves.
    Sink server_;
    bench_support::LibraryHost host_;
};

// Arguments: cars, game time off (0) or on (1).
void BM_RunTick(benchmark::State& state) {
    RunGoingOn run(static_cast<int>(state.range(0)), state.range(1) != 0);
    bench_support::RunCountingAllocations(state, [&run] { run.tick(); });
}

BENCHMARK(BM_RunTick)
    ->ArgsProduct({{1, 8}, {0, 1}})
    ->ArgNames({"cars", "gametime"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
