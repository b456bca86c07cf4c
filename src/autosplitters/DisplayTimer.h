//! The start test of maps that show their run time as a text.
#pragma once

#include <string>

#include "autosplitters/WatchedValue.h"

// The display turned to "00:00" exactly on this tick.
inline bool DisplayTimerStarted(const WatchedValue<std::string>& timer) {
    return timer.Became("00:00");
}
