//! Whether a panel was on screen within the last few game ticks: per-tick work that only a
//! panel on screen shows is done only then.
#pragma once

#include <atomic>
#include <cstdint>

#include "components/GameClock.h"

// Drawn is called by the overlay, Recently from any thread. The overlay draws fewer frames
// than the game runs ticks, so a panel on screen counts as drawn for kTicks ticks after each
// frame. A clock restarted since the last frame (a new match) counts as not drawn until the
// next frame.
class RecentlyDrawn {
  public:
    static constexpr int64_t kTicks = 30;

    explicit RecentlyDrawn(const GameClock& clock) : clock(clock) {}

    void Drawn() { lastTick = clock.Tick(); }
    bool Recently() const {
        const int64_t since = clock.Tick() - lastTick;
        return since >= 0 && since < kTicks;
    }

  private:
    const GameClock& clock;
    // Never drawn: as long ago as counts as not recently at tick 0.
    std::atomic<int64_t> lastTick{-kTicks};
};
