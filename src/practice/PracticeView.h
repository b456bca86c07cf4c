//! What the practice panel shows of the game thread's practice: a copy made under the
//! session's lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "autosplitters/MapViewTransform.h"
#include "practice/SegmentRecords.h"

struct PracticeView {
    // The map of the running or the last attempt; empty before the first.
    std::string key;
    std::string title;
    int32_t splits = 0;
    // The running segment; 0 while no attempt runs.
    int32_t segment = 0;
    // GameClock::TotalTicks when the running segment began.
    int64_t segmentStart = 0;
    // Where the car was then.
    std::optional<ViewPoint> segmentStartPlace;
    // What speedrun_practice_again loads: "checkpoint 3", "slot 2", "the map's start"; empty
    // before the first attempt.
    std::string origin;
    // The last segment closed, with its time and how it compared; lastSegment 0 before any.
    int32_t lastSegment = 0;
    int64_t lastTicks = 0;
    SegmentRecords::Comparison lastComparison;
};
