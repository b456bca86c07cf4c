//! A fuzz target's own check: a property that fails stops the run as a crash libFuzzer reports.
#pragma once

#include <cstdlib>

namespace fuzzing {

inline void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace fuzzing
