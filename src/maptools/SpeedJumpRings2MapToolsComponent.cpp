/*
 * Turns a checkpoint number into a car placement from one table, which also supplies the
 * checkpoint count and the places given to the map view. Loading sets the "Level" variable first,
 * then either resets the players or moves the car. The table starts at checkpoint 2, so a row's
 * index is its checkpoint number minus two.
 */
#include "SpeedJumpRings2MapToolsComponent.h"

#include <iterator>
#include <vector>

#include "autosplitters/SpeedJumpRings2AutoSplitterComponent.h"
#include "components/KismetVariableManager.h"
#include "maptools/MapActions.h"

namespace {

struct Checkpoint {
    float x;
    float y;
    int32_t yaw;
};

// Checkpoints 2 to 11; checkpoint 1 is the map's own start.
constexpr Checkpoint kCheckpoints[] = {
    {-3426.04f, -28281.11f, -6352}, {13492.1f, -40001.82f, 544},    {37018.63f, -32405.27f, 16175},
    {42738.64f, -6853.12f, 19100},  {35231.16f, 14098.31f, 25196},  {16083.3f, 33961.22f, 25196},
    {4455.69f, 53617.48f, -29508},  {-5744.28f, 37085.43f, -25604}, {-19878.63f, 27680.63f, -19440},
    {-31937.28f, 3628.14f, -16368},
};
// Height and pitch are the same for each row, so the table holds only x, y and yaw.
constexpr float kHeight = 6408.91f;
constexpr int32_t kPitch = -100;
constexpr float kFullBoost = 1.0f;

}  // namespace

SpeedJumpRings2MapToolsComponent::SpeedJumpRings2MapToolsComponent(Splitwright* plugin)
    : MapToolsComponent(plugin, std::make_shared<SpeedJumpRings2AutoSplitterComponent>(plugin),
                        "Speed Jump Rings 2", "sjr2",
                        static_cast<int32_t>(std::size(kCheckpoints)) + 1) {
    std::vector<MapView::CheckpointPlace> places;
    for (size_t index = 0; index < std::size(kCheckpoints); ++index) {
        places.push_back(
            {static_cast<int32_t>(index) + 2, kCheckpoints[index].x, kCheckpoints[index].y});
    }
    autoSplitter->mapView.ShowCheckpoints(std::move(places));
}

void SpeedJumpRings2MapToolsComponent::ResetMap() {
    actions->ResetPlayers();
}

void SpeedJumpRings2MapToolsComponent::LoadCheckpoint(int checkpoint) {
    kismet->SetInt("Level", checkpoint);
    if (checkpoint == 1) {
        actions->ResetPlayers();
        return;
    }
    if (checkpoint < 2 || checkpoint > static_cast<int>(std::size(kCheckpoints)) + 1) {
        return;
    }
    // Checkpoint 2 reads row 0 and checkpoint 11 reads row 9; the checks above keep the index
    // within the ten rows.
    const Checkpoint& at = kCheckpoints[checkpoint - 2];
    actions->SetCarState({at.x, at.y, kHeight}, {kPitch, at.yaw, 0}, {}, {}, kFullBoost);
}
