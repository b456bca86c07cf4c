//! Counts every allocation of the process through a replaced global operator new.
#pragma once

namespace bench_support {

// Allocations made so far by any code in the process (the host, the plugin library, the
// runtime), when AllocationCount.cpp is linked into the benchmark.
long long AllocationCount();

}  // namespace bench_support
