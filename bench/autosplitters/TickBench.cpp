//! One game tick through the whole plugin, and the trigger volumes' containment test.
#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include "autosplitters/OrientedBox.h"
#include "maptools/MapToolsSelectorComponent.h"

namespace {

// A tick of a match with `cars` cars: both SetVehicleInput reports reach every component,
// one auto splitter is enabled and the main sequence holds 100 variables.
void BM_PluginTick(benchmark::State& state) {
    bench_support::BenchHost bench;
    bench.mapWithVariables(100);
    for (int id = 2; id <= state.range(0); ++id) {
        bench.run("sim_player_add " + std::to_string(id) + " Player" + std::to_string(id));
    }
    for (auto& [title, component] : bench.plugin->components) {
        if (title == "Map Tools") {
            auto& splitter = *static_cast<MapToolsSelectorComponent&>(*component)
                                  .mapTools[4]  // Orvel's Giant Rings
                                  ->autoSplitter;
            splitter.OnEnable();
            splitter.isEnabled = true;
        }
    }
    for (auto _ : state) {
        bench.host->tick();
    }
}

// The host's own cost of reading those 100 variables once per car, without the plugin.
void BM_HostReadsVariablesPerTick(benchmark::State& state) {
    bench_support::BenchHost bench(false);
    bench.mapWithVariables(100);
    GameWrapper game(99);
    for (auto _ : state) {
        for (int car = 0; car < state.range(0); ++car) {
            for (const auto& [name, variable] :
                 game.GetMainSequence().GetAllSequenceVariables(false)) {
                benchmark::DoNotOptimize(variable.GetVarName());
                benchmark::DoNotOptimize(variable.IsInt() ? variable.GetInt() : 0);
            }
        }
    }
}

void BM_OrientedBoxContains(benchmark::State& state) {
    const OrientedBox box({26619, -37756, 12944}, {1650, 150, 1650}, {0, 20480, 0});
    Vector point{26619, -37756, 12944};
    for (auto _ : state) {
        benchmark::DoNotOptimize(box.Contains(point));
        point.X += 0.001f;
    }
}

BENCHMARK(BM_PluginTick)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HostReadsVariablesPerTick)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrientedBoxContains);

}  // namespace

BENCHMARK_MAIN();
