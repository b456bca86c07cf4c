/*
 * Times a run through 21 levels by polling two of the map's Kismet variables, Timer and Level.
 * OnEnable loads their current values; after that, the post-call SetVehicleInput event updates
 * both and compares them with the running segment to decide on a start or a split. The end of the
 * match resets the run.
 */
#include "AirDribbleHoopsAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "autosplitters/LevelCourse.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kTimer = "Timer";
constexpr const char* kLevel = "Level";
constexpr int32_t kLastLevel = 21;

// Segment n ends with level n.
constexpr const char* kSegmentNames[] = {
    "Level 1",  "Level 2",  "Level 3",  "Level 4",  "Level 5",  "Level 6",  "Level 7",
    "Level 8",  "Level 9",  "Level 10", "Level 11", "Level 12", "Level 13", "Level 14",
    "Level 15", "Level 16", "Level 17", "Level 18", "Level 19", "Level 20", "Level 21"};
// The split count comes from kLastLevel and the names from this table, so a change to one without
// the other stops the build. Level 1 sits at index 0.
static_assert(std::size(kSegmentNames) == kLastLevel);

}  // namespace

void AirDribbleHoopsAutoSplitterComponent::OnEnable() {
    timer.Load(kismet->GetBool(kTimer));
    level.Load(kismet->GetInt(kLevel));
}

void AirDribbleHoopsAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                       void*) {
    namespace events = splitwright::events;
    // Input reports arrive before and after the call; taking only the later one polls the
    // variables once per report.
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
    timer.Update(kismet->GetBool(kTimer));
    level.Update(kismet->GetInt(kLevel));
    // Segment 0 means no run has started, so Timer turning true again in the middle of a run does
    // not restart it.
    if (segment == 0 && timer.Changed(false, true)) {
        Start(false);
    }
    // Tested after the start, so one tick may both start and split.
    if (LevelStepEndsSegment(level, segment, kLastLevel, true)) {
        Split(false);
    }
}

std::string AirDribbleHoopsAutoSplitterComponent::GetStartDescription() {
    return "The timer will start at the selection of \"Speedrun Mode\".";
}

std::string AirDribbleHoopsAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after completing each level (21 splits in total).";
}

std::string AirDribbleHoopsAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset after leaving the match.";
}

int32_t AirDribbleHoopsAutoSplitterComponent::GetSplitCount() const {
    return kLastLevel;
}

std::string AirDribbleHoopsAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    // Segment 0 ends with the start of the run, not with a level; segments 1 to 21 end with the
    // level of the same number.
    if (segment == 0) {
        return "Speedrun Mode is chosen (Timer turns true)";
    }
    return LevelStepText(kLevel, segment, kLastLevel);
}

std::string AirDribbleHoopsAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
