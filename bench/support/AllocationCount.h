//! Counts every allocation of the process through a replaced global operator new.
#pragma once

#include <benchmark/benchmark.h>

namespace bench_support {

// Allocations made so far by any code in the process (the host, the plugin library, the
// runtime), when AllocationCount.cpp is linked into the benchmark.
long long AllocationCount();

// Runs work once per iteration of the benchmark and reports what it allocated, per
// iteration, as the counter "allocations".
template <typename Work>
void RunCountingAllocations(benchmark::State& state, Work work) {
    long long allocated = 0;
    for (auto _ : state) {
        const long long before = AllocationCount();
        work();
        allocated += AllocationCount() - before;
    }
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocated), benchmark::Counter::kAvgIterations);
}

}  // namespace bench_support
