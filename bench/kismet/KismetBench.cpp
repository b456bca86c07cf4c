//! The kismet store's refresh and the Kismet Editor tab's frame at 10, 100 and 1000 variables.
#include <benchmark/benchmark.h>

#include "BenchHost.h"
#include "GameEventNames.h"
#include "components/KismetVariableManager.h"

namespace {

// The whole refresh: the host's wrappers read every variable, the store builds and swaps.
void BM_KismetRefresh(benchmark::State& state) {
    bench_support::BenchHost bench(false);
    bench.mapWithVariables(static_cast<int>(state.range(0)));
    KismetVariableManager store(std::make_shared<GameWrapper>(99));
    for (auto _ : state) {
        store.Refresh();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The host's part of a refresh alone: the same wrapper calls, no list built.
void BM_KismetRefreshHostPart(benchmark::State& state) {
    bench_support::BenchHost bench(false);
    bench.mapWithVariables(static_cast<int>(state.range(0)));
    GameWrapper game(99);
    for (auto _ : state) {
        SequenceWrapper sequence = game.GetMainSequence();
        for (const auto& [name, variable] : sequence.GetAllSequenceVariables(false)) {
            benchmark::DoNotOptimize(variable.GetVarName());
            if (!variable.IsNull() && !variable.IsBool() && variable.IsInt()) {
                benchmark::DoNotOptimize(variable.GetInt());
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The store's part of one tick of an eight-car match, with a reader that needs it: every
// car's input report.
void BM_KismetRefreshEightCarTick(benchmark::State& state) {
    bench_support::BenchHost bench(false);
    bench.mapWithVariables(static_cast<int>(state.range(0)));
    KismetVariableManager store(std::make_shared<GameWrapper>(99));
    store.AddReader([] { return true; });
    for (auto _ : state) {
        for (std::uintptr_t car = 1; car <= 8; ++car) {
            store.OnEvent(splitwright::events::kSetVehicleInput, true, car);
        }
    }
}

// What a splitter's read of one variable costs among n.
void BM_KismetLookup(benchmark::State& state) {
    bench_support::BenchHost bench(false);
    const int n = static_cast<int>(state.range(0));
    bench.mapWithVariables(n);
    KismetVariableManager store(std::make_shared<GameWrapper>(99));
    store.Refresh();
    const std::string name = "Var" + std::to_string(n / 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(name));
    }
}

// One overlay frame with the Kismet Editor tab showing every variable.
void BM_KismetEditorFrame(benchmark::State& state) {
    bench_support::BenchHost bench;
    bench.mapWithVariables(static_cast<int>(state.range(0)));
    bench.run("sim_tick 2");
    bench.run("ui_open");
    bench.run("ui_tab Kismet Editor");
    for (auto _ : state) {
        bench.host->drawFrame();
    }
}

BENCHMARK(BM_KismetRefresh)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_KismetRefreshHostPart)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_KismetRefreshEightCarTick)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_KismetLookup)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_KismetEditorFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
