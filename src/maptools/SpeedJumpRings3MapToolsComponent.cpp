/*
 * Drives the map mainly through its "Level" variable. A reset sets level 1 and puts the car at a
 * fixed start, while a later checkpoint stores its number as the level and resets the players.
 */
#include "SpeedJumpRings3MapToolsComponent.h"

#include "autosplitters/SpeedJumpRings3AutoSplitterComponent.h"
#include "components/KismetVariableManager.h"
#include "maptools/MapActions.h"

namespace {

constexpr int32_t kCheckpoints = 14;
constexpr Vector kStart{-6793, -8487, 719};
constexpr Rotator kStartFacing{0, -16386, 0};
constexpr float kFullBoost = 1.0f;

}  // namespace

SpeedJumpRings3MapToolsComponent::SpeedJumpRings3MapToolsComponent(Splitwright* plugin)
    : MapToolsComponent(plugin, std::make_shared<SpeedJumpRings3AutoSplitterComponent>(plugin),
                        "Speed Jump Rings 3", "sjr3", kCheckpoints) {}

void SpeedJumpRings3MapToolsComponent::ResetMap() {
    kismet->SetInt("Level", 1);
    actions->SetCarState(kStart, kStartFacing, {}, {}, kFullBoost);
}

void SpeedJumpRings3MapToolsComponent::LoadCheckpoint(int checkpoint) {
    // Sharing the reset path gives checkpoint 1 the car placement at kStart, which the path below
    // does not do.
    if (checkpoint == 1) {
        ResetMap();
        return;
    }
    kismet->SetInt("Level", checkpoint);
    actions->ResetPlayers();
}
