/*
 * Runs a 20-level course from two kismet variables polled on every vehicle input event. Enabling
 * loads both watched values; each later input updates them, then either starts the run on the
 * timer flag or checks the level counter for a split. Destruction of the match resets the run
 * without reading the variables.
 */
#include "OrvelsRingsAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "autosplitters/LevelCourse.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kTiming = "Timing";
constexpr const char* kLevel = "Level";
// Serves as split count, table size and the last level passed to the split rule, so these stay in
// step.
constexpr int32_t kLastLevel = 20;

// Segment n ends with level n.
constexpr const char* kSegmentNames[] = {
    "Level 1",  "Level 2",  "Level 3",  "Level 4",  "Level 5",  "Level 6",  "Level 7",
    "Level 8",  "Level 9",  "Level 10", "Level 11", "Level 12", "Level 13", "Level 14",
    "Level 15", "Level 16", "Level 17", "Level 18", "Level 19", "Level 20"};
static_assert(std::size(kSegmentNames) == kLastLevel);

}  // namespace

void OrvelsRingsAutoSplitterComponent::OnEnable() {
    timing.Load(kismet->GetBool(kTiming));
    level.Load(kismet->GetInt(kLevel));
}

void OrvelsRingsAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                   void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kSoccarDestroyed) {
        Reset(false);
        return;
    }
    if (eventName != events::kSetVehicleInput) {
        return;
    }
    // Both values are updated whatever the segment, so each comparison spans just one input event.
    // Updating level only during a run would compare it with a stale value at the first check.
    timing.Update(kismet->GetBool(kTiming));
    level.Update(kismet->GetInt(kLevel));
    if (segment == 0) {
        // The step from false to true is needed; a flag that merely stays true does not start a
        // run.
        if (timing.Changed(false, true)) {
            Start(false);
        }
    } else if (LevelStepEndsSegment(level, segment, kLastLevel, true)) {
        Split(false);
    }
}

std::string OrvelsRingsAutoSplitterComponent::GetStartDescription() {
    return "The timer will start when map timer starts.";
}

std::string OrvelsRingsAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after completing each level (20 splits in total).";
}

int32_t OrvelsRingsAutoSplitterComponent::GetSplitCount() const {
    return kLastLevel;
}

std::string OrvelsRingsAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    // Segment 0 is the wait for the start and has no level, so it is worded here rather than by
    // LevelStepText.
    if (segment == 0) {
        return "the map's timer starts (Timing turns true)";
    }
    return LevelStepText(kLevel, segment, kLastLevel);
}

std::string OrvelsRingsAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
