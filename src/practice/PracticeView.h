//! What the practice panel shows of the game thread's practice: a copy made under the
//! session's lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "autosplitters/MapViewTransform.h"
#include "practice/SegmentRecords.h"

// A segment of a map being practised, and the tick it began on.
struct PracticedSegment {
    std::string key;
    std::string title;
    int32_t splits = 0;
    // 0 while no attempt runs.
    int32_t segment = 0;
    // GameClock::TotalTicks when the segment began.
    int64_t start = 0;
};

struct PracticeView {
    // The running segment; the map of the last attempt, segment 0, while none runs; all empty
    // before the first.
    PracticedSegment running;
    // Where the car was when the running segment began.
    std::optional<ViewPoint> startPlace;
    // What speedrun_practice_again loads: "checkpoint 3", "slot 2", "the map's start"; empty
    // before the first attempt.
    std::string origin;
    // The last segment closed, with its time and how it compared; lastSegment 0 before any.
    int32_t lastSegment = 0;
    int64_t lastTicks = 0;
    SegmentRecords::Comparison lastComparison;
};
