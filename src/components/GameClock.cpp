/*
 * Counts a physics tick when TickBoundary says a car's report begins one, and prints the count as
 * time: 1481 / 120 gives 12.342 s.
 */
#include "GameClock.h"

#include <cstdio>

void GameClock::OnCarReport(std::uintptr_t car) {
    if (boundary.BeginsTick(car)) {
        ++tick;
        ++totalTicks;
    }
}

void GameClock::Restart() {
    tick = 0;
    boundary.Reset();
}

std::string GameClock::Text() const {
    // Read once, so the seconds and the tick number agree even if the game thread counts on
    // meanwhile.
    const int64_t now = tick;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f s, tick %lld",
                  static_cast<double>(now) / kTicksPerSecond, static_cast<long long>(now));
    return text;
}
