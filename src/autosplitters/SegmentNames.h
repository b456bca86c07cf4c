//! The names a runner gives a map's segments in LiveSplit, looked up in the map's own table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// What a segment is called when its map does not name it.
inline std::string UnnamedSegment(int32_t segment) {
    return "Split " + std::to_string(segment);
}

// Entry segment - 1 of a map's table of names; a segment outside it is unnamed.
template <size_t N>
std::string SegmentNameIn(const char* const (&names)[N], int32_t segment) {
    if (segment >= 1 && static_cast<size_t>(segment) <= N) {
        return names[segment - 1];
    }
    return UnnamedSegment(segment);
}
