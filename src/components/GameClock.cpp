#include "GameClock.h"

#include <algorithm>
#include <cstdio>

void GameClock::OnCarReport(std::uintptr_t car) {
    const bool reportedAgain =
        std::find(carsThisTick.begin(), carsThisTick.end(), car) != carsThisTick.end();
    if (car == 0 || reportedAgain || carsThisTick.empty()) {
        ++tick;
        carsThisTick.clear();
    }
    carsThisTick.push_back(car);
}

void GameClock::Restart() {
    tick = 0;
    carsThisTick.clear();
}

std::string GameClock::Text() const {
    const int64_t now = tick;
    char text[64];
    std::snprintf(text, sizeof text, "%.3f s, tick %lld",
                  static_cast<double>(now) / kTicksPerSecond, static_cast<long long>(now));
    return text;
}
