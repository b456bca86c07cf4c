/*
 * Registers the map with zero checkpoints, so a reset passes straight to the shared map actions
 * and a checkpoint request of any number does nothing.
 */
#include "SpeedJumpRings1MapToolsComponent.h"

#include "autosplitters/SpeedJumpRings1AutoSplitterComponent.h"
#include "maptools/MapActions.h"

SpeedJumpRings1MapToolsComponent::SpeedJumpRings1MapToolsComponent(Splitwright* plugin)
    : MapToolsComponent(plugin, std::make_shared<SpeedJumpRings1AutoSplitterComponent>(plugin),
                        "Speed Jump Rings 1", "sjr1", 0) {}

void SpeedJumpRings1MapToolsComponent::ResetMap() {
    actions->ResetPlayers();
}

void SpeedJumpRings1MapToolsComponent::LoadCheckpoint(int) {}
