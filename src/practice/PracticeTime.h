//! Practice times: counted in the game's ticks, written in seconds to the millisecond.
#pragma once

#include <cstdint>
#include <string>

namespace practice {

// The game's physics ticks in a second, as the game time sent to LiveSplit counts them.
constexpr int64_t kTicksPerSecond = 120;

// "9.517": ticks / 120 s, rounded to the nearest millisecond (a half up). Computed in whole
// numbers, so every machine writes the same text for the same ticks.
std::string SecondsText(int64_t ticks);
// "+0.117", "-0.083", "+0.000": a difference of ticks, always with its sign.
std::string DeltaText(int64_t ticks);
// The wall clock's time now in UTC, "2025-03-01 10:04:59", for the records a runner keeps.
std::string UtcNowText();

}  // namespace practice
