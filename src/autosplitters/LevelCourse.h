//! The split rule of a course of numbered levels, shared by the maps that count levels.
#pragma once

#include <cstdint>
#include <string>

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

// What ends the segment in such a course, for the live view: "Level steps from 3 to 4", or
// "Level returns from 20 to 1" for the last one.
inline std::string LevelStepText(const std::string& variable, int32_t segment, int32_t lastLevel) {
    if (segment == lastLevel) {
        return variable + " returns from " + std::to_string(lastLevel) + " to 1";
    }
    return variable + " steps from " + std::to_string(segment) + " to " +
           std::to_string(segment + 1);
}
