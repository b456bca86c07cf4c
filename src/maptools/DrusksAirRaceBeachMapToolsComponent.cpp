#include "DrusksAirRaceBeachMapToolsComponent.h"

#include <iterator>

#include "autosplitters/DrusksAirRaceBeachAutoSplitterComponent.h"
#include "components/KismetVariableManager.h"
#include "maptools/MapActions.h"

namespace {

struct Checkpoint {
    int32_t rings;  // "Player1Count" at this checkpoint
    Vector car;
    int32_t yaw;
};

// Checkpoint N has passed N - 1 checkpoints ("Player1CPCount").
constexpr Checkpoint kCheckpoints[] = {
    {30, {11429.07f, -25964.96f, 50}, 3968}, {39, {7217.72f, -16505.14f, 0}, 12896},
    {61, {1581.56f, 793.88f, 20}, -16640},   {70, {-4065.12f, -12098.14f, 70}, 19840},
    {76, {-6041.78f, 3165.77f, 0}, 23648},   {84, {10414.92f, 5010.13f, 0}, -8064},
    {91, {17088.68f, 9103.98f, 110}, 26048}, {118, {12386.14f, 15565.47f, 110}, -4128},
    {126, {10192.17f, 21147.19f, 0}, 21472}, {155, {-868.84f, 13827.73f, 0}, 31648},
    {172, {-13317.81f, 7834.1f, 0}, -21824},
};

// The run's 13 splits are the sixth ring, then each step of the checkpoint counter (the finish
// line is its twelfth). Checkpoint N has passed N - 1 checkpoints, so the counter's next step
// ends segment N + 1: the segment the checkpoint begins.
constexpr int32_t kSegmentOfCheckpoint[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
static_assert(std::size(kSegmentOfCheckpoint) == std::size(kCheckpoints));

constexpr int32_t kPitch = -100;
constexpr float kFullBoost = 1.0f;

}  // namespace

DrusksAirRaceBeachMapToolsComponent::DrusksAirRaceBeachMapToolsComponent(Splitwright* plugin)
    : MapToolsComponent(plugin, std::make_shared<DrusksAirRaceBeachAutoSplitterComponent>(plugin),
                        "Drusk's Air Race Beach", "drusksbeach",
                        static_cast<int32_t>(std::size(kCheckpoints))) {}

void DrusksAirRaceBeachMapToolsComponent::ResetMap() {
    actions->ResetPlayers();
}

void DrusksAirRaceBeachMapToolsComponent::LoadCheckpoint(int checkpoint) {
    if (checkpoint < 1 || checkpoint > static_cast<int>(std::size(kCheckpoints))) {
        return;
    }
    const Checkpoint& at = kCheckpoints[checkpoint - 1];
    kismet->SetInt("Player1CPCount", checkpoint - 1);
    kismet->SetInt("Player1Count", at.rings);
    actions->SetCarState(at.car, {kPitch, at.yaw, 0}, {}, {}, kFullBoost);
}

int32_t DrusksAirRaceBeachMapToolsComponent::SegmentOfCheckpoint(int checkpoint) const {
    if (checkpoint < 1 || checkpoint > static_cast<int>(std::size(kSegmentOfCheckpoint))) {
        return 0;
    }
    return kSegmentOfCheckpoint[checkpoint - 1];
}
