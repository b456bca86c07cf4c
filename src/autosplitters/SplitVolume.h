//! A box a splitter tests, as the map view shows it: its ground footprint, when it is tested,
//! and its rule in words.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "autosplitters/OrientedBox.h"

struct SplitVolume {
    enum class Decides { Start, Split, Reset };

    // The footprint on the ground (the view looks straight down): centre, full edge lengths
    // along the box's own axes, and its turn about the vertical, 65536 to a turn.
    float centerX = 0.0f;
    float centerY = 0.0f;
    float sizeX = 0.0f;
    float sizeY = 0.0f;
    int32_t yaw = 0;
    Decides decides = Decides::Split;
    // Tested while the running segment lies in [firstSegment, lastSegment]; segment 0 is
    // before the run.
    int32_t firstSegment = 0;
    int32_t lastSegment = std::numeric_limits<int32_t>::max();
    // Drawn inside the box: "3", "2-4", "start" or "reset".
    std::string label;
    // Shown while the mouse is over the box.
    std::string rule;

    // The footprint of a box that is turned about the vertical only.
    static SplitVolume Footprint(const OrientedBox& box) {
        SplitVolume volume;
        volume.centerX = box.center.X;
        volume.centerY = box.center.Y;
        volume.sizeX = box.size.X;
        volume.sizeY = box.size.Y;
        volume.yaw = box.rotation.Yaw;
        return volume;
    }
    // A box whose split ends the one segment.
    static SplitVolume Ends(const OrientedBox& box, int32_t segment, std::string rule) {
        SplitVolume volume = Footprint(box);
        volume.firstSegment = volume.lastSegment = segment;
        volume.label = std::to_string(segment);
        volume.rule = std::move(rule);
        return volume;
    }

    // Whether the running segment of a run of `splits` splits waits for this box: what the
    // view highlights. A reset box never is; it is drawn in a colour of its own.
    bool AwaitedIn(int32_t segment, int32_t splits) const {
        switch (decides) {
            case Decides::Start:
                return segment == 0;
            case Decides::Split:
                return segment > 0 && segment <= splits && segment >= firstSegment &&
                       segment <= lastSegment;
            case Decides::Reset:
                break;
        }
        return false;
    }
    // Whether the run is past every segment the box could start or end: the view dims it.
    bool PassedIn(int32_t segment, int32_t splits) const {
        switch (decides) {
            case Decides::Start:
                return segment > 0;
            case Decides::Split:
                return segment > lastSegment || segment > splits;
            case Decides::Reset:
                break;
        }
        return false;
    }
};
