/*
 * Turns parsed rules and checkpoint steps into what the map view draws. Rules without a box are
 * passed over, and each box rule becomes a footprint with a short label for the map and a full
 * sentence that leads back to its line in the file. Checkpoints are placed by their car steps
 * alone. Both functions only read the map and return new lists.
 */
#include "RuleVolumes.h"

#include <limits>

#include "mapfiles/RuleText.h"

namespace mapfile {
namespace {

// The lastSegment of a rule without an upper end; it must be recognized before a range is printed,
// or the number itself would show.
constexpr int32_t kOpenEnd = std::numeric_limits<int32_t>::max();

// As the rule's scope was written: "segment 4", "segments 2-3", "running", or nothing.
std::string Scope(const Rule& rule) {
    if (rule.decision == Decision::Start) {
        return "";
    }
    if (rule.firstSegment == rule.lastSegment) {
        return " segment " + std::to_string(rule.firstSegment);
    }
    if (rule.lastSegment != kOpenEnd) {
        return " segments " + std::to_string(rule.firstSegment) + "-" +
               std::to_string(rule.lastSegment);
    }
    // Open-ended rules come here: from 1 on gives " running", from 0 on gives nothing. Each
    // non-empty scope begins with a space because it is appended straight to the decision's word.
    return rule.firstSegment > 0 ? " running" : "";
}

// Indexed by Decision.
struct DecisionShown {
    const char* word;
    SplitVolume::Decides decides;
};
constexpr DecisionShown kDecisions[] = {{"start", SplitVolume::Decides::Start},
                                        {"split", SplitVolume::Decides::Split},
                                        {"reset", SplitVolume::Decides::Reset}};

const DecisionShown& Shown(Decision decision) {
    return kDecisions[static_cast<int>(decision)];
}

// Split labels carry the segments alone: "4", "2-3", or "3+" for an open end. Start and reset
// rules show their word instead.
std::string Label(const Rule& rule) {
    if (rule.decision != Decision::Split) {
        return Shown(rule.decision).word;
    }
    if (rule.firstSegment == rule.lastSegment) {
        return std::to_string(rule.firstSegment);
    }
    if (rule.lastSegment != kOpenEnd) {
        return std::to_string(rule.firstSegment) + "-" + std::to_string(rule.lastSegment);
    }
    // An open range from 0 is shown as "1+", the same as one from 1.
    return std::to_string(rule.firstSegment > 1 ? rule.firstSegment : 1) + "+";
}

}  // namespace

std::vector<SplitVolume> RuleVolumes(const MapDefinition& map, const std::string& fileName) {
    std::vector<SplitVolume> volumes;
    for (const Rule& rule : map.rules) {
        const auto* box = std::get_if<BoxCondition>(&rule.when);
        if (!box) {
            continue;
        }
        SplitVolume volume = SplitVolume::Footprint(box->box);
        volume.decides = Shown(rule.decision).decides;
        volume.firstSegment = rule.firstSegment;
        volume.lastSegment = rule.lastSegment;
        volume.label = Label(rule);
        // Gives, for example, "a.cfg:12: split segment 4: the car is in the box at (100, 200, 50),
        // 300 by 300 by 80, yaw 0". Which segment is passed to DescribeCondition makes no
        // difference for a box.
        volume.rule =
            fileName + ":" + std::to_string(rule.line) + ": " + Shown(rule.decision).word +
            Scope(rule) + ": " + DescribeCondition(rule.when, rule.firstSegment) + ", " +
            NumberText(box->box.size.X) + " by " + NumberText(box->box.size.Y) + " by " +
            NumberText(box->box.size.Z) + ", yaw " + std::to_string(box->box.rotation.Yaw);
        volumes.push_back(std::move(volume));
    }
    return volumes;
}

std::vector<MapView::CheckpointPlace> CheckpointPlaces(const MapDefinition& map) {
    std::vector<MapView::CheckpointPlace> places;
    for (size_t index = 0; index < map.checkpoints.size(); ++index) {
        const PlaceCar* last = nullptr;
        for (const Action& action : map.checkpoints[index]) {
            if (const auto* car = std::get_if<PlaceCar>(&action)) {
                // A later car step overrides an earlier one, so the last is where the car ends up.
                last = car;
            }
        }
        if (last) {
            // Numbers count from 1 and checkpoints without a car step leave gaps: if only the
            // second has one, places[0] is checkpoint 2.
            places.push_back({static_cast<int32_t>(index + 1), last->location.X, last->location.Y});
        }
    }
    return places;
}

}  // namespace mapfile
