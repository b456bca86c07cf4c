/*
 * Resets a ring course or jumps to a level by writing the map's Kismet variables, then resetting
 * the players.
 */
#include "OrvelsRingsMapToolsComponent.h"

#include "components/KismetVariableManager.h"
#include "maptools/MapActions.h"

OrvelsRingsMapToolsComponent::OrvelsRingsMapToolsComponent(
    Splitwright* plugin, std::shared_ptr<AutoSplitterComponent> autoSplitter, std::string title,
    std::string key)
    : MapToolsComponent(plugin, std::move(autoSplitter), std::move(title), std::move(key),
                        kLevels) {}

void OrvelsRingsMapToolsComponent::ResetMap() {
    kismet->SetBool("Timing", false);
    kismet->SetInt("Level", 1);
    kismet->SetInt("Deaths", 0);
    kismet->SetInt("Seconds", 0);
    actions->ResetPlayers();
}

void OrvelsRingsMapToolsComponent::LoadCheckpoint(int checkpoint) {
    // Checkpoint 7 sets Level to 7; the timer, deaths and seconds keep their values, unlike in
    // ResetMap.
    kismet->SetInt("Level", checkpoint);
    actions->ResetPlayers();
}
