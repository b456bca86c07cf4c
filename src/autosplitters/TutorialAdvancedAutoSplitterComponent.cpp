/*
 * Follows the advanced tutorial through its game events. The tutorial's begin-play opens the way
 * for goals and pop-ups to count, and its destruction closes it, clears the goal counts and resets
 * the run. A pop-up starts the run while the car faces the start direction; after that goals end
 * sections 1 to 4, and section 5 needs both goals and a pop-up. `segment` selects the rule and the
 * two counters hold the progress inside sections 4 and 5.
 */
#include "TutorialAdvancedAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/SegmentNames.h"
#include "autosplitters/TutorialFacing.h"

namespace {

// Contains compares plain numbers and does not wrap: half a turn written as -32768 is inside this
// range, while 32768 is not.
constexpr TutorialFacing kStartFacing{-32999, -32001};
constexpr int kOneGoalSections = 3;
constexpr int kSection4Goals = 5;
constexpr int kSection5GoalsBeforePopup = 3;
constexpr int32_t kSections = 5;

// The lesson of each section, as its checkpoint sets it up.
constexpr const char* kSegmentNames[] = {"Power Sliding", "Dodge Shots", "Long Shot",
                                         "Double Jumps", "Aerials"};
static_assert(std::size(kSegmentNames) == kSections);

}  // namespace

void TutorialAdvancedAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                        void*) {
    namespace events = splitwright::events;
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
        // Goals and pop-ups are ignored from here until the next begin-play, so a later modal
        // window outside the tutorial cannot start a run.
        isInTutorial = false;
        startMissed = false;
        segment4GoalsScored = 0;
        segment5GoalsScored = 0;
        Reset(false);
    } else if (eventName == events::kTutorialHitGoal && isInTutorial) {
        if (segment >= 1 && segment <= kOneGoalSections) {
            Split(false);
        } else if (segment == 4) {
            // Goals 1 to 4 are just counted; the fifth makes the count equal 5 and splits.
            if (++segment4GoalsScored == kSection4Goals) {
                Split(false);
            }
        } else if (segment == 5) {
            // A goal never ends section 5 by itself; the count lets the pop-up rule below tell the
            // closing pop-up from an earlier one.
            ++segment5GoalsScored;
        }
    } else if (eventName == events::kShowModalObject && isInTutorial) {
        if (segment == 0) {
            const auto yaw = LocalCarYaw(*plugin->gameWrapper);
            // The yaw is empty without a local car, and then the pop-up does not start the run.
            if (yaw && kStartFacing.Contains(*yaw)) {
                // A run may start again without the tutorial ending (Reset Map): its goals
                // count from nothing.
                segment4GoalsScored = 0;
                segment5GoalsScored = 0;
                Start(false);
            }
        } else if (segment == 5 && segment5GoalsScored >= kSection5GoalsBeforePopup) {
            // A pop-up seen after 2 goals is passed over. The test is >=, so a fourth goal before
            // the pop-up does not block the split.
            Split(false);
        }
    }
}

std::string TutorialAdvancedAutoSplitterComponent::GetStartDescription() {
    return "The timer will start on \"Welcome to Advanced Tutorial Training!\" popup.";
}

std::string TutorialAdvancedAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after completing each section (5 splits in total).";
}

std::string TutorialAdvancedAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset whenever the player resets the tutorial or leaves the match.";
}

int32_t TutorialAdvancedAutoSplitterComponent::GetSplitCount() const {
    return kSections;
}

std::string TutorialAdvancedAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the welcome pop-up shows";
    }
    if (segment == 4) {
        // The wording repeats the value of kSection4Goals, and the text for segment 5 repeats
        // kSection5GoalsBeforePopup, so they must change together.
        return "the 5th goal of section 4";
    }
    if (segment == 5) {
        return "the pop-up after 3 goals of section 5";
    }
    return "a goal ends section " + std::to_string(segment);
}

std::string TutorialAdvancedAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
