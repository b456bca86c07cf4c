//! The match's time as the plugin sees it: physics ticks counted from the cars' input reports.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "components/TickBoundary.h"

// The game reports every car's input once per physics tick, 120 ticks to the second; a car
// that reports again begins the next tick. The host offers no clock of the game's own, so
// this one counts those ticks from the start of the match. Reports arrive on the game thread;
// the time may be read from any thread.
class GameClock {
  public:
    static constexpr double kTicksPerSecond = 120.0;

    // car 0 (unknown) counts a tick of its own.
    void OnCarReport(std::uintptr_t car);
    // A match began: back to tick 0.
    void Restart();

    int64_t Tick() const { return tick; }
    // Ticks since the clock was made, never restarted: for times that may span a new match
    // (a run through a map reload).
    int64_t TotalTicks() const { return totalTicks; }
    double Seconds() const { return static_cast<double>(tick) / kTicksPerSecond; }
    // "12.342 s, tick 1481"
    std::string Text() const;

  private:
    TickBoundary boundary;
    std::atomic<int64_t> tick{0};
    std::atomic<int64_t> totalTicks{0};
};
