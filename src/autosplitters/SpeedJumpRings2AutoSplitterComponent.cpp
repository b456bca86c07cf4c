/*
 * Times a run through ten turned boxes, one at the end of each section. The constructor builds the
 * boxes from a table and gives the same boxes to the map view, so what is drawn is what is tested.
 * On a vehicle input report the map's timer text is read first; in segment 0 it decides the start,
 * and in segments 1 to 10 the local car's position is tested against the current segment's box.
 * Segment 11 has no box and ends on a pop-up.
 */
#include "SpeedJumpRings2AutoSplitterComponent.h"

#include <iterator>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/DisplayTimer.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kDisplayTimer = "displaytimer";
// Full edge lengths before turning: an upright gate 1650 wide and high but just 150 deep along its
// own Y axis.
constexpr Vector kVolumeSize{1650, 150, 1650};

struct SectionEnd {
    Vector center;
    int32_t yaw;
};

// Row order is section order, as segment n tests row n - 1. At 65536 to a turn, a yaw of 8192 is
// 45 degrees and -24576 is -135 degrees.
constexpr SectionEnd kSectionEnds[] = {
    {{-2913, -23904, 8240}, 0},       {{5025, -34555, 12800}, 8192},
    {{26619, -37756, 12944}, 20480},  {{40052, -13392, 11024}, 32768},
    {{40434, 9489, 7712}, -24576},    {{18554, 31301, 8160}, -24576},
    {{12840, 48442, 11568}, -24576},  {{-8038, 41965, 9104}, 4096},
    {{-13277, 31803, 13280}, -12288}, {{-28747, 8828, 7200}, -4096},
};
constexpr int32_t kSections = static_cast<int32_t>(std::size(kSectionEnds));
constexpr int32_t kPopupSegment = kSections + 1;

std::vector<OrientedBox> BuildVolumes() {
    std::vector<OrientedBox> volumes;
    for (const auto& end : kSectionEnds) {
        // Pitch and roll stay 0 because the map view's footprint takes just the yaw from a box's
        // rotation.
        volumes.emplace_back(end.center, kVolumeSize, Rotator{0, end.yaw, 0});
    }
    return volumes;
}

// The end of each section, then the pop-up when the map's timer stops.
constexpr const char* kSegmentNames[] = {"Section 1", "Section 2",  "Section 3", "Section 4",
                                         "Section 5", "Section 6",  "Section 7", "Section 8",
                                         "Section 9", "Section 10", "Finish"};
static_assert(std::size(kSegmentNames) == kPopupSegment);

}  // namespace

SpeedJumpRings2AutoSplitterComponent::SpeedJumpRings2AutoSplitterComponent(Splitwright* plugin)
    : AutoSplitterComponent(plugin), volumes(BuildVolumes()) {
    std::vector<SplitVolume> shown;
    for (int32_t section = 1; section <= kSections; ++section) {
        // Section 1 gets the label "1" and is awaited in segment 1 alone. During construction the
        // virtual DescribeSegmentEnd resolves to this class's version, which needs nothing but the
        // constant table.
        shown.push_back(SplitVolume::Ends(volumes[section - 1], section,
                                          "Split: " + DescribeSegmentEnd(section)));
    }
    mapView.ShowVolumes(std::move(shown));
}

void SpeedJumpRings2AutoSplitterComponent::OnEnable() {
    // The text already on display becomes the old value at the first read, so that read is not
    // compared with an empty default.
    timer.Load(kismet->GetString(kDisplayTimer));
}

void SpeedJumpRings2AutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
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
        // The map's next "00:00" then counts as a change and can start the run again.
        kismet->SetString(kDisplayTimer, "");
        Reset(false);
    } else if (eventName == events::kSoccarDestroyed) {
        Reset(false);
    } else if (eventName == events::kSetVehicleInput) {
        // Updated in later segments too, so that after a reset the start rule compares with the
        // previous tick and not with a text from before the run.
        timer.Update(kismet->GetString(kDisplayTimer));
        if (segment == 0) {
            if (DisplayTimerStarted(timer)) {
                Start(false);
            }
        } else if (segment <= kSections) {
            CarWrapper car = plugin->gameWrapper->GetLocalCar();
            // The branch keeps segment within 1 to 10, so the index stays within 0 to 9. Without a
            // car the same box is tried again on the next report. Entering the end of section 5
            // during segment 4 does nothing, so the sections have to be finished in order.
            if (!car.IsNull() && volumes[segment - 1].Contains(car.GetLocation())) {
                Split(false);
            }
        }
    }
}

std::string SpeedJumpRings2AutoSplitterComponent::GetStartDescription() {
    return "The timer starts when the map's timer starts.";
}

std::string SpeedJumpRings2AutoSplitterComponent::GetSplitDescription() {
    return "The timer will split when the car reaches the end of each of the 10 sections and when "
           "the pop-up after the last section shows (11 splits in total).";
}

std::string SpeedJumpRings2AutoSplitterComponent::GetResetDescription() {
    return "The timer will reset when the player presses the 'Reset Shot' binding or leaves the "
           "match.";
}

int32_t SpeedJumpRings2AutoSplitterComponent::GetSplitCount() const {
    return kPopupSegment;
}

std::string SpeedJumpRings2AutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the map's timer shows \"00:00\"";
    }
    if (segment == kPopupSegment) {
        return "the final pop-up shows";
    }
    // Needs a segment from 1 to 10, as 0 and 11 have returned above; segment 10 reads the last
    // row.
    const Vector& at = kSectionEnds[segment - 1].center;
    return "the car enters the end of section " + std::to_string(segment) + " at (" +
           std::to_string(static_cast<int>(at.X)) + ", " + std::to_string(static_cast<int>(at.Y)) +
           ", " + std::to_string(static_cast<int>(at.Z)) + ")";
}

std::string SpeedJumpRings2AutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
