/*
 * Holds the rules for a race measured by two counters. OnGameEvent refreshes both on each vehicle
 * input report: the ring counter starts the run and ends segment 1, and the checkpoint counter
 * ends the others. A training reset or the end of the match resets the run at whatever segment it
 * is.
 */
#include "DrusksAirRaceBeachAutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kRings = "Player1Count";
constexpr const char* kCheckpoints = "Player1CPCount";
constexpr int32_t kRingsOfFirstSegment = 6;
// Also the number of splits: one for the rings, then twelve steps of the checkpoint counter, the
// finish being the twelfth.
constexpr int32_t kLastCheckpointSegment = 13;

// The 6th ring, the eleven checkpoints, then the finish line.
constexpr const char* kSegmentNames[] = {
    "Ring 6",        "Checkpoint 1",  "Checkpoint 2", "Checkpoint 3", "Checkpoint 4",
    "Checkpoint 5",  "Checkpoint 6",  "Checkpoint 7", "Checkpoint 8", "Checkpoint 9",
    "Checkpoint 10", "Checkpoint 11", "Finish"};
static_assert(std::size(kSegmentNames) == kLastCheckpointSegment);

}  // namespace

void DrusksAirRaceBeachAutoSplitterComponent::OnEnable() {
    rings.Load(kismet->GetInt(kRings));
    checkpoint.Load(kismet->GetInt(kCheckpoints));
}

void DrusksAirRaceBeachAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                          void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kPlayerResetTraining || eventName == events::kSoccarDestroyed) {
        Reset(false);
        return;
    }
    if (eventName != events::kSetVehicleInput) {
        return;
    }
    rings.Update(kismet->GetInt(kRings));
    checkpoint.Update(kismet->GetInt(kCheckpoints));
    // These tests are not chained with else, so a later one sees the segment an earlier one has
    // just set. If the 6th ring and checkpoint 1 arrive in the same report, segment 1 ends,
    // segment becomes 2, and the last test ends that as well.
    if (segment == 0 && rings.Changed(0, 1)) {
        Start(false);
    }
    if (segment == 1 && rings.Changed(kRingsOfFirstSegment - 1, kRingsOfFirstSegment)) {
        Split(false);
    }
    // The checkpoint counter runs one behind the segment: segment 2 waits for 1 and segment 13 for
    // 12. A step to any other number does not split.
    if (segment >= 2 && segment <= kLastCheckpointSegment && checkpoint.SteppedUp() &&
        checkpoint.current == segment - 1) {
        Split(false);
    }
}

std::string DrusksAirRaceBeachAutoSplitterComponent::GetStartDescription() {
    return "The timer will start when you cross the first ring.";
}

std::string DrusksAirRaceBeachAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after crossing the 6th ring, crossing each checkpoint, and "
           "crossing the finish line (13 splits in total).";
}

std::string DrusksAirRaceBeachAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset when you press the 'Reset Shot' binding or leave the match.";
}

int32_t DrusksAirRaceBeachAutoSplitterComponent::GetSplitCount() const {
    return kLastCheckpointSegment;
}

std::string DrusksAirRaceBeachAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "Player1Count changes from 0 to 1 (the first ring)";
    }
    if (segment == 1) {
        // The 5 and 6 are written out, so this text has to change together with
        // kRingsOfFirstSegment.
        return "Player1Count changes from 5 to 6 (the 6th ring)";
    }
    return "Player1CPCount steps up to " + std::to_string(segment - 1);
}

std::string DrusksAirRaceBeachAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
