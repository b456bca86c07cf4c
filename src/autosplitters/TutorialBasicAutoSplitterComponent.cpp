/*
 * Follows the basic tutorial through its game events, with `isInTutorial` admitting goals and
 * pop-ups between the tutorial's begin-play and its destruction. Segments 1 to 5 end on a goal.
 * Segment 0 and segment 6 both wait for the same pop-up event, so the car's yaw tells them apart:
 * facing the start direction means the welcome, facing elsewhere means the end. Destruction of the
 * tutorial resets the run.
 */
#include "TutorialBasicAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/SegmentNames.h"
#include "autosplitters/TutorialFacing.h"

namespace {

// The welcome pop-up shows while the car faces its start direction.
constexpr TutorialFacing kStartFacing{16000, 16600};
constexpr int kGoalSections = 5;
// The one segment without a goal rule: five goal sections, then the pop-up, which makes 6 splits.
constexpr int kFinalPopupSegment = 6;

// The lesson of each section, as its checkpoint sets it up.
constexpr const char* kSegmentNames[] = {"Driving",  "Jumping", "Jump Shot",
                                         "Boosting", "Turning", "Dodging"};
static_assert(std::size(kSegmentNames) == kFinalPopupSegment);

}  // namespace

void TutorialBasicAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                     void*) {
    namespace events = splitwright::events;
    // Drops the calls with isPost false, so an event reported both before and after it happens
    // cannot split twice.
    if (!isPost) {
        return;
    }
    if (eventName == events::kSetVehicleInput) {
        // Cars report input only in a game: one whose tutorial began before the splitter was
        // enabled cannot start a run.
        startMissed = segment == 0 && !isInTutorial;
    } else if (eventName == events::kTutorialPostBeginPlay) {
        isInTutorial = true;
    } else if (eventName == events::kTutorialDestroyed) {
        // Cleared before the reset, so pop-ups shown after the tutorial has gone start nothing.
        isInTutorial = false;
        startMissed = false;
        Reset(false);
    } else if (eventName == events::kShowModalObject && isInTutorial) {
        const auto yaw = LocalCarYaw(*plugin->gameWrapper);
        // Without a local car the pop-up cannot be told apart, so it neither starts nor ends the
        // run.
        if (!yaw) {
            return;
        }
        if (segment == 0 && kStartFacing.Contains(*yaw)) {
            Start(false);
        } else if (segment == kFinalPopupSegment && !kStartFacing.StrictlyContains(*yaw)) {
            // A yaw of 16384 is within the start range and does not finish the run. The strict
            // test leaves out the two ends, so exactly 16000 or 16600 starts a run in segment 0
            // and also finishes one in segment 6. Pop-ups during segments 1 to 5 match neither
            // rule.
            Split(false);
        }
    } else if (eventName == events::kTutorialHitGoal && isInTutorial && segment >= 1 &&
               segment <= kGoalSections) {
        // The goal of segment 5 is the last one that splits; goals scored in segment 6 are
        // ignored.
        Split(false);
    }
}

std::string TutorialBasicAutoSplitterComponent::GetStartDescription() {
    return "The timer will start on \"Welcome to Tutorial Training!\" popup.";
}

std::string TutorialBasicAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after completing each section (6 splits in total).";
}

std::string TutorialBasicAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset whenever the player resets the tutorial or leaves the match.";
}

int32_t TutorialBasicAutoSplitterComponent::GetSplitCount() const {
    return kFinalPopupSegment;
}

std::string TutorialBasicAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the welcome pop-up shows";
    }
    if (segment == kFinalPopupSegment) {
        return "the pop-up after the last section shows";
    }
    return "a goal ends section " + std::to_string(segment);
}

std::string TutorialBasicAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
