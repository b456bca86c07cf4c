//! One run of kordane: the host set up as the options say, then scripts, prompt or window.
#pragma once

#include "Options.h"

namespace kordane {

inline constexpr int kExitOk = 0;
inline constexpr int kExitCommandFailed = 1;
inline constexpr int kExitBadSetup = 2;

// Simulated time: everything on this thread, the overlay drawn every second tick.
int runSimulated(const Options& options);
// Wall-clock time: the game on a thread of its own, the overlay (or the window) on this one.
int runRealtime(const Options& options);

}  // namespace kordane
