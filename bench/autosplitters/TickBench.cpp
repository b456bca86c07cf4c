//! The trigger volumes' containment test. The whole tick is measured through the real
//! library by plugin_cost_bench.
#include <benchmark/benchmark.h>

#include "autosplitters/OrientedBox.h"

namespace {

void BM_OrientedBoxContains(benchmark::State& state) {
    const OrientedBox box({26619, -37756, 12944}, {1650, 150, 1650}, {0, 20480, 0});
    Vector point{26619, -37756, 12944};
    for (auto _ : state) {
        benchmark::DoNotOptimize(box.Contains(point));
        point.X += 0.001f;
    }
}

BENCHMARK(BM_OrientedBoxContains);

}  // namespace

BENCHMARK_MAIN();
