/*
 * Holds the rules for a course of 30 goals. On each vehicle input report OnGameEvent refreshes the
 * watched level and timing flag from the kismet store, then tests them against the running
 * segment. Timing turning true starts the run, a step of the level ends segments 1 to 29, and a
 * ball explosion ends the last.
 */
#include "Dribble2OverhaulAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "autosplitters/LevelCourse.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kLevel = "Level";
constexpr const char* kTiming = "Timing";
constexpr int32_t kFinalGoal = 30;

// Segment n ends in goal n.
constexpr const char* kSegmentNames[] = {
    "Goal 1",  "Goal 2",  "Goal 3",  "Goal 4",  "Goal 5",  "Goal 6",  "Goal 7",  "Goal 8",
    "Goal 9",  "Goal 10", "Goal 11", "Goal 12", "Goal 13", "Goal 14", "Goal 15", "Goal 16",
    "Goal 17", "Goal 18", "Goal 19", "Goal 20", "Goal 21", "Goal 22", "Goal 23", "Goal 24",
    "Goal 25", "Goal 26", "Goal 27", "Goal 28", "Goal 29", "Goal 30"};
// Adding a goal to the names or to the count alone stops the build.
static_assert(std::size(kSegmentNames) == kFinalGoal);

}  // namespace

void Dribble2OverhaulAutoSplitterComponent::OnEnable() {
    checkpoint.Load(kismet->GetInt(kLevel));
    timing.Load(kismet->GetBool(kTiming));
}

void Dribble2OverhaulAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                        void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kSoccarDestroyed) {
        Reset(false);
    } else if (eventName == events::kBallExplode) {
        // Explosions during earlier segments are ignored. Once this split has moved the counter to
        // 31, further ones are ignored too.
        if (segment == kFinalGoal) {
            Split(false);
        }
    } else if (eventName == events::kSetVehicleInput) {
        // Both values are refreshed on every report, whichever one the segment needs, so a change
        // is measured from the report before.
        checkpoint.Update(kismet->GetInt(kLevel));
        timing.Update(kismet->GetBool(kTiming));
        if (segment == 0) {
            if (timing.Changed(false, true)) {
                Start(false);
            }
        } else if (segment < kFinalGoal && checkpoint.SteppedUp() &&
                   checkpoint.current == segment + 1) {
            // During segment 4 a step of Level from 4 to 5 splits, as 5 is 4 + 1; a jump to 7 does
            // not.
            Split(false);
        }
    }
}

std::string Dribble2OverhaulAutoSplitterComponent::GetStartDescription() {
    return "The timer will start when you hit the timer box.";
}

std::string Dribble2OverhaulAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split when the ball hits each of the goals and ends on the final goal. "
           "(30 splits in total).";
}

std::string Dribble2OverhaulAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset after leaving the match.";
}

int32_t Dribble2OverhaulAutoSplitterComponent::GetSplitCount() const {
    return kFinalGoal;
}

std::string Dribble2OverhaulAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the timer box is hit (Timing turns true)";
    }
    if (segment == kFinalGoal) {
        return "the ball explodes in the final goal";
    }
    // Segment 4 gives "Level steps from 4 to 5". The helper's wording for a last level is not
    // used, since the final goal returned above.
    return LevelStepText(kLevel, segment, kFinalGoal);
}

std::string Dribble2OverhaulAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
