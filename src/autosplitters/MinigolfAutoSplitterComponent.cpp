/*
 * Drives a nine-hole run from game events, handling them only after they have happened. The
 * match's init event arms mapStarted, vehicle input starts the run once the local car moves, each
 * ball explosion ends a segment, and the match's destruction disarms and resets. The inherited
 * segment number decides which events count: 0 waits for a start, 1 to 9 accept splits.
 */
#include "MinigolfAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/SegmentNames.h"

namespace {

constexpr int32_t kHoles = 9;

// Segment n ends with the goal of hole n.
constexpr const char* kSegmentNames[] = {"Hole 1", "Hole 2", "Hole 3", "Hole 4", "Hole 5",
                                         "Hole 6", "Hole 7", "Hole 8", "Hole 9"};
// A shorter table would still compile without this check, and its last holes would be shown as
// "Split 9" and the like.
static_assert(std::size(kSegmentNames) == kHoles);

}  // namespace

void MinigolfAutoSplitterComponent::OnEnable() {
    // Drops a value left from an earlier match, which would let input in a match already under way
    // start a run.
    mapStarted = false;
}

void MinigolfAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost, void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kSoccarInitGame) {
        mapStarted = true;
    } else if (eventName == events::kSoccarDestroyed) {
        mapStarted = false;
        startMissed = false;
        Reset(false);
    } else if (eventName == events::kBallExplode) {
        // Explosions before the start, at segment 0, or after the ninth hole are ignored.
        if (segment >= 1 && segment <= kHoles) {
            Split(false);
        }
    } else if (eventName == events::kSetVehicleInput && segment == 0) {
        // Cars report input only in a match: one that began before the splitter was enabled
        // cannot start a run.
        startMissed = !mapStarted;
        if (!mapStarted) {
            return;
        }
        CarWrapper car = plugin->gameWrapper->GetLocalCar();
        // The null test must come first, since the velocity is read from the car. Any speed other
        // than exactly zero starts the run.
        if (!car.IsNull() && car.GetVelocity().magnitude() != 0.0f) {
            Start(false);
        }
    }
}

std::string MinigolfAutoSplitterComponent::GetStartDescription() {
    return "The timer will start when the car first moves after the map loads.";
}

std::string MinigolfAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split each time the ball explodes in a hole's goal (9 splits in total).";
}

std::string MinigolfAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset when you press Reset Map or leave the match.";
}

int32_t MinigolfAutoSplitterComponent::GetSplitCount() const {
    return kHoles;
}

std::string MinigolfAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the car first moves after the map loads";
    }
    return "the ball explodes in hole " + std::to_string(segment);
}

std::string MinigolfAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    // A number outside 1 to 9 falls back to the unnamed form, so 10 gives "Split 10".
    return SegmentNameIn(kSegmentNames, segment);
}
