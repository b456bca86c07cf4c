//! Where one game tick ends and the next begins, told from the cars' input reports alone.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// The game reports every car's input once per tick; a car that reports again begins the next
// tick. Game thread only.
class TickBoundary {
  public:
    // Whether this report is the first of a tick: the first since Reset, a car that already
    // reported, or an unknown car (0), which cannot be told apart and counts on its own.
    bool BeginsTick(std::uintptr_t car) {
        const bool reportedAgain = std::find(cars.begin(), cars.end(), car) != cars.end();
        const bool begins = car == 0 || reportedAgain || cars.empty();
        if (begins) {
            cars.clear();
        }
        cars.push_back(car);
        return begins;
    }
    // The next report begins a tick, whichever car makes it.
    void Reset() { cars.clear(); }

  private:
    // The cars that reported since the tick began.
    std::vector<std::uintptr_t> cars;
};
