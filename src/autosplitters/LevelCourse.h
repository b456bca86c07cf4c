//! The split rule of a course of numbered levels, shared by the maps that count levels.
#pragma once

#include <cstdint>

#include "autosplitters/WatchedValue.h"

// A course of lastLevel levels whose level counter steps from n to n + 1 at the end of level n
// and returns from lastLevel to 1 at the end of the last one. Whether this tick's step ends
// the running segment: a step up ends segments 1 to lastLevel - 1 (with stepMustMatchSegment,
// only when the new level is segment + 1), the return to 1 ends segment lastLevel.
inline bool LevelStepEndsSegment(const WatchedValue<int32_t>& level, int32_t segment,
                                 int32_t lastLevel, bool stepMustMatchSegment) {
    if (segment >= 1 && segment < lastLevel) {
        return level.SteppedUp() && (!stepMustMatchSegment || level.current == segment + 1);
    }
    return segment == lastLevel && level.Changed(lastLevel, 1);
}
