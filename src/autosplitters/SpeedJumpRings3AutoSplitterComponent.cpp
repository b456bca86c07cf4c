/*
 * Runs the timer from two values of the map: its timer text starts the run and its level counter
 * splits it. OnEnable loads both, and a vehicle input report updates both before a rule looks at
 * them. The end of the match's game event resets the run. There is no pop-up segment: the
 * fourteenth split comes from the level counter as well.
 */
#include "SpeedJumpRings3AutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "autosplitters/DisplayTimer.h"
#include "autosplitters/LevelCourse.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kDisplayTimer = "displaytimer";
constexpr const char* kLevel = "Level";
// Both the number of levels and the number of the last segment, so it also serves as the split
// count.
constexpr int32_t kFinalSegment = 14;

// Each step of the level counter ends its level; the return to 1 ends the last.
constexpr const char* kSegmentNames[] = {"Level 1",  "Level 2",  "Level 3",  "Level 4", "Level 5",
                                         "Level 6",  "Level 7",  "Level 8",  "Level 9", "Level 10",
                                         "Level 11", "Level 12", "Level 13", "Level 14"};
static_assert(std::size(kSegmentNames) == kFinalSegment);

}  // namespace

void SpeedJumpRings3AutoSplitterComponent::OnEnable() {
    timer.Load(kismet->GetString(kDisplayTimer));
    // Makes the first read compare with the level the map is on now, not with 0, which could pass
    // for a step up to level 1.
    level.Load(kismet->GetInt(kLevel));
}

void SpeedJumpRings3AutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                       void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    // Handled before the reads below, so the end of a match resets the run without touching the
    // map's variables.
    if (eventName == events::kSoccarDestroyed) {
        Reset(false);
        return;
    }
    if (eventName != events::kSetVehicleInput) {
        return;
    }
    timer.Update(kismet->GetString(kDisplayTimer));
    // The level is followed before the start too; otherwise a level change made while waiting
    // would appear as a change on the first tick of the run.
    level.Update(kismet->GetInt(kLevel));
    if (segment == 0) {
        if (DisplayTimerStarted(timer)) {
            Start(false);
        }
    } else if (LevelStepEndsSegment(level, segment, kFinalSegment, false)) {
        // A step up is not compared with the segment.
        Split(false);
    }
}

std::string SpeedJumpRings3AutoSplitterComponent::GetStartDescription() {
    return "The timer starts when the map's timer starts.";
}

std::string SpeedJumpRings3AutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after entering each checkpoint and after entering the final ring "
           "(14 splits in total).";
}

std::string SpeedJumpRings3AutoSplitterComponent::GetResetDescription() {
    return "The timer will reset when you press the reset map button or exit to the main menu.";
}

int32_t SpeedJumpRings3AutoSplitterComponent::GetSplitCount() const {
    return kFinalSegment;
}

std::string SpeedJumpRings3AutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the map's timer shows \"00:00\"";
    }
    if (segment == kFinalSegment) {
        return "Level returns from 14 to 1 (the final ring)";
    }
    // Segments 1 to 13 share this text because the split rule does not tie a step to a particular
    // level number.
    return "Level steps up by 1 (the next checkpoint)";
}

std::string SpeedJumpRings3AutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
