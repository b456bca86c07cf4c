/*
 * Turns the map's ring counter into a timed run. OnEnable loads the counter, then OnGameEvent
 * reads it again on a vehicle input report and compares the two latest reads to start, split or
 * reset. The inherited `segment` picks the rule: 0 waits for the first ring, 1 to 16 for a tenth
 * ring, and 17 for a pop-up, whatever the counter shows then. The remaining methods put the same
 * rules into words for display.
 */
#include "SpeedJumpRings1AutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kRings = "Rings";
constexpr int32_t kRingsPerSplit = 10;
// The last tenth ring is 10 * 16 = 160; the rings after it belong to the pop-up segment.
constexpr int32_t kLastRingSegment = 16;
constexpr int32_t kPopupSegment = 17;

// Every 10th ring, then the pop-up after the final ring.
constexpr const char* kSegmentNames[] = {"Ring 10",  "Ring 20",  "Ring 30",  "Ring 40",  "Ring 50",
                                         "Ring 60",  "Ring 70",  "Ring 80",  "Ring 90",  "Ring 100",
                                         "Ring 110", "Ring 120", "Ring 130", "Ring 140", "Ring 150",
                                         "Ring 160", "Finish"};
static_assert(std::size(kSegmentNames) == kPopupSegment);

}  // namespace

void SpeedJumpRings1AutoSplitterComponent::OnEnable() {
    // Without this the first read would be compared with 0, so a counter already standing at 1
    // would look like the first ring and start a run.
    rings.Load(kismet->GetInt(kRings));
}

void SpeedJumpRings1AutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                       void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kShowModalObject) {
        if (segment == kPopupSegment) {
            Split(false);
        }
    } else if (eventName == events::kPlayerResetTraining) {
        // If the counter stayed at 1, a first ring that sets it to 1 again would be no change, and
        // Became(1) would not start the next run.
        kismet->SetInt(kRings, 0);
        Reset(false);
    } else if (eventName == events::kSoccarDestroyed) {
        Reset(false);
    } else if (eventName == events::kSetVehicleInput) {
        rings.Update(kismet->GetInt(kRings));
        if (segment == 0) {
            if (rings.Became(1)) {
                Start(false);
            }
        } else if (segment <= kLastRingSegment && rings.SteppedUp() &&
                   rings.current == kRingsPerSplit * segment) {
            // Segment 3 ends on the step from 29 to 30, since 10 * 3 = 30. A jump from 28 to 30
            // does not split, because SteppedUp wants a rise of exactly 1.
            Split(false);
        }
        // The map's own counter went back to 0.
        if (segment > 0 && rings.Became(0)) {
            Reset(false);
        }
    }
}

std::string SpeedJumpRings1AutoSplitterComponent::GetStartDescription() {
    return "The timer will start after entering the first ring.";
}

std::string SpeedJumpRings1AutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after every 10th ring (10 to 160) and when the pop-up after the "
           "final ring shows (17 splits in total, 162 rings).";
}

std::string SpeedJumpRings1AutoSplitterComponent::GetResetDescription() {
    return "The timer will reset when the player presses the 'Reset Shot' binding, leaves the "
           "match "
           "or the map's ring count goes back to 0.";
}

int32_t SpeedJumpRings1AutoSplitterComponent::GetSplitCount() const {
    return kPopupSegment;
}

std::string SpeedJumpRings1AutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "Rings becomes 1 (the first ring)";
    }
    if (segment == kPopupSegment) {
        return "the final pop-up shows";
    }
    return "Rings steps up to " + std::to_string(kRingsPerSplit * segment);
}

std::string SpeedJumpRings1AutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
