//! What the plugin adds to a game tick, measured through the real library in the stand-in
//! host: ticks with the plugin loaded and with it unloaded, and the host's own read of every
//! kismet variable (the floor), at 1 and 8 cars and 100 and 1,000 variables, in one run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "AllocationCount.h"
#include "host/GameWrapper.h"
#include "host/SequenceWrapper.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class PluginCost {
  public:
    PluginCost(int cars, int variables, bool loaded) {
        emu::HostOptions options;
        options.kordanePath = std::filesystem::temp_directory_path() / "splitwright-bench-home";
        options.out = &sink_;
        // The overlay's frames are not part of a tick; the editor's frame is measured apart.
        options.framesOnGameThread = false;
        host_ = std::make_unique<emu::Host>(options);
        host_->setPluginLibrary("splitwright", SPLITWRIGHT_PLUGIN_PATH);
        if (const std::string error = host_->loadPlugin("splitwright"); !error.empty()) {
            throw std::runtime_error(error);
        }
        livesplit::LiveSplitServer::Options serverOptions;
        server_ = std::make_unique<livesplit::LiveSplitServer>(serverOptions);
        std::string error;
        if (!server_->start(&error)) {
            throw std::runtime_error(error);
        }
        run("speedrun_livesplit_port " + std::to_string(server_->port()));
        run("sim_map orvelsgiant");
        run("sim_kismet Timing bool false");
        run("sim_kismet Level int 1");
        for (int i = 2; i < variables; ++i) {
            run("sim_kismet Var" + std::to_string(i) + " int " + std::to_string(i));
        }
        for (int id = 2; id <= cars; ++id) {
            run("sim_player_add " + std::to_string(id) + " Player" + std::to_string(id));
        }
        // Giant Rings' auto splitter switched on as a runner does, with LiveSplit connected.
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        run("ui_open");
        run("ui_pick_map giant \"Orvel's Giant Rings\"");
        run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
        run("ui_close");
        if (!loaded) {
            run("speedrun_livesplit_disconnect");
            run("plugin unload splitwright");
        }
        // Past the first ticks, which fill the plugin's buffers.
        for (int i = 0; i < 240; ++i) {
            host_->tick();
        }
    }
    ~PluginCost() {
        host_->console().execute("speedrun_livesplit_disconnect");
        host_.reset();
    }

    void tick() { host_->tick(); }

  private:
    void run(const std::string& line) {
        if (auto result = host_->console().execute(line); !result.ok) {
            throw std::runtime_error(line + ": " + result.error);
        }
    }

    std::ostringstream sink_;
    std::unique_ptr<livesplit::LiveSplitServer> server_;
    std::unique_ptr<emu::Host> host_;
};

// Arguments: cars, variables, plugin loaded (1) or unloaded (0).
void BM_Tick(benchmark::State& state) {
    PluginCost cost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    state.range(2) != 0);
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = bench_support::AllocationCount();
        cost.tick();
        allocated += bench_support::AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

// The floor: the host's read of every variable of the main sequence, once, as any reader of
// them must do it (each variable's name, kind and value).
void BM_HostReadsAllVariables(benchmark::State& state) {
    PluginCost cost(1, static_cast<int>(state.range(0)), false);
    GameWrapper game(99);
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = bench_support::AllocationCount();
        for (const auto& [name, variable] : game.GetMainSequence().GetAllSequenceVariables(false)) {
            benchmark::DoNotOptimize(name.data());
            benchmark::DoNotOptimize(variable.IsBool() ? variable.GetBool() : false);
            benchmark::DoNotOptimize(variable.IsInt() ? variable.GetInt() : 0);
        }
        allocated += bench_support::AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_Tick)
    ->ArgsProduct({{1, 8}, {100, 1000}, {0, 1}})
    ->ArgNames({"cars", "variables", "plugin"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostReadsAllVariables)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("variables")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
