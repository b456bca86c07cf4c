//! What the plugin adds to a game tick, measured through the real library in the stand-in
//! host: ticks with the plugin loaded (a splitter on, or idle) and with it unloaded, and the
//! host's own read of every kismet variable (the floor), at 1 and 8 cars and 100 and 1,000
//! variables, in one run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "AllocationCount.h"
#include "LibraryHost.h"
#include "ServerProcess.h"
#include "host/CanvasWrapper.h"
#include "host/GameWrapper.h"
#include "host/SequenceWrapper.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"

namespace {

// The game functions the plugin hooks: one before and after the call, nine after it.
constexpr const char* kCarInput = "Function TAGame.Car_TA.SetVehicleInput";
constexpr const char* kPostHooks[] = {
    kCarInput,
    "Function TAGame.GameEvent_Soccar_TA.InitGame",
    "Function TAGame.GameEvent_Soccar_TA.Destroyed",
    "Function TAGame.GameEvent_TA.PlayerResetTraining",
    "Function TAGame.GameInfo_Tutorial_TA.PostBeginPlay",
    "Function GameEvent_Tutorial_Basic_TA.Active.HandleHitGoal",
    "Function TAGame.GameEvent_Tutorial_TA.Destroyed",
    "Function TAGame.GFxShell_TA.ShowModalObject",
    "Function TAGame.Ball_TA.Explode",
};

enum class Plugin { Unloaded, EmptyHooks, Loaded, Idle };

class PluginCost {
  public:
    PluginCost(int cars, int variables, Plugin plugin) {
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
        // Idle: connected, no splitter on, the window closed.
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        if (plugin != Plugin::Idle) {
            run("ui_open");
            run("ui_pick_map giant \"Orvel's Giant Rings\"");
            run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
            run("ui_close");
        }
        if (plugin != Plugin::Loaded && plugin != Plugin::Idle) {
            run("speedrun_livesplit_disconnect");
            run("plugin unload splitwright");
        }
        if (plugin == Plugin::EmptyHooks) {
            // What the host spends calling a plugin's hooks, with nothing in them, and keeping
            // its timeouts. Registered through the SDK as a plugin registers them: the host
            // keeps and calls what the SDK wraps a handler in (a caller's handler, wrapped with
            // the function it calls, is copied to the heap each time the host calls it).
            constexpr int kOwner = 77;
            GameWrapper game(kOwner);
            game.HookEventWithCaller<CarWrapper>(kCarInput, [](CarWrapper, void*, std::string) {});
            for (const char* name : kPostHooks) {
                game.HookEventPost(name, [](std::string) {});
            }
            game.RegisterDrawable([](CanvasWrapper) {});
            // The plugin always has a timeout pending (its reconnect and netcode checks); the
            // host's scheduler sorts its pending ones every tick.
            game.SetTimeout([](GameWrapper*) {}, 1e9f);
        }
        // Past the first ticks, which fill the plugin's buffers.
        for (int i = 0; i < 240; ++i) {
            host_.tick();
        }
    }

    void tick() { host_.tick(); }

  private:
    void run(const std::string& line) { host_.run(line); }

    // Declared first: it goes after the host, whose plugin it serves. A process of its own, so
    // that what it allocates is not counted as the plugin's.
    std::unique_ptr<bench_support::ServerProcess> server_ =
        std::make_unique<bench_support::ServerProcess>();
    bench_support::LibraryHost host_;
};

// Arguments: cars, variables, plugin unloaded (0), loaded with a splitter on (1), unloaded
// with empty hooks of another plugin for the same events in its place (2), or loaded idle (3).
void BM_Tick(benchmark::State& state) {
    constexpr Plugin kModes[] = {Plugin::Unloaded, Plugin::Loaded, Plugin::EmptyHooks,
                                 Plugin::Idle};
    PluginCost cost(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    kModes[state.range(2)]);
    bench_support::RunCountingAllocations(state, [&cost] { cost.tick(); });
}

// The floor: the host's read of every variable of the main sequence, once, as any reader of
// them must do it (each variable's name, kind and value).
void BM_HostReadsAllVariables(benchmark::State& state) {
    PluginCost cost(1, static_cast<int>(state.range(0)), Plugin::Unloaded);
    GameWrapper game(99);
    bench_support::RunCountingAllocations(state, [&game] {
        for (const auto& [name, variable] : game.GetMainSequence().GetAllSequenceVariables(false)) {
            benchmark::DoNotOptimize(name.data());
            benchmark::DoNotOptimize(variable.IsBool() ? variable.GetBool() : false);
            benchmark::DoNotOptimize(variable.IsInt() ? variable.GetInt() : 0);
        }
    });
}

BENCHMARK(BM_Tick)
    ->ArgsProduct({{1, 8}, {100, 1000}, {0, 1, 2, 3}})
    ->ArgNames({"cars", "variables", "plugin"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostReadsAllVariables)
    ->Arg(100)
    ->Arg(1000)
    ->ArgName("variables")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
