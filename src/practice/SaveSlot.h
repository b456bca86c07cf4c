//! One save slot: the car and the ball, and where and when they were saved.
#pragma once

#include <cstdint>
#include <string>

#include "components/GameState.h"

struct SaveSlot {
    GameState state;
    // The map chosen in the Map Tools tab when the slot was saved; both empty when none was.
    std::string mapKey;
    std::string mapTitle;
    // UTC, "2025-03-01 10:04:59"; empty when not known.
    std::string savedAt;
    // The segment the map's auto splitter was in, while it was enabled and its run or practice
    // attempt was in a segment; 0 otherwise.
    int32_t segment = 0;
};
