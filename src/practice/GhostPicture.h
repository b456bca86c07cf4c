//! The ghost of a practised segment as the Map View draws it: the path of the segment's best
//! attempt, and where that car was as many ticks into the segment as the running attempt is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "autosplitters/MapViewTransform.h"

struct ImDrawList;

// A car's ground position once a tick from a segment's start: point i is where it was i + 1
// ticks in. Never changed once made, so the overlay may draw it without a lock.
using GhostPath = std::vector<ViewPoint>;

// A plain value made for one frame. Overlay only.
struct GhostPicture {
    // The best attempt's path; null while the segment has none yet.
    std::shared_ptr<const GhostPath> path;
    // Where the car was when the running segment began.
    std::optional<ViewPoint> start;
    // Ticks into the running segment.
    int64_t elapsed = 0;

    // Where the ghost is now: the path's point at elapsed ticks, or its end once the best
    // attempt had finished; none before the first tick or without a path.
    std::optional<ViewPoint> Marker() const;
    // The path and the start, for the view's "Fit".
    void AddTo(WorldBounds& bounds) const;
    // A thin line along the path and a ring at the marker, on the canvas of the view.
    void Draw(ImDrawList& draw, const MapViewTransform& transform, ViewPoint middle) const;
};
