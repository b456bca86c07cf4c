/*
 * Resets a map through the game's own travel command, so no map variables need restoring; the base
 * class is given 0 checkpoints.
 */
#include "ReloadMapToolsComponent.h"

#include "Splitwright.h"

ReloadMapToolsComponent::ReloadMapToolsComponent(
    Splitwright* plugin, std::shared_ptr<AutoSplitterComponent> autoSplitter, std::string title,
    std::string key)
    : MapToolsComponent(plugin, std::move(autoSplitter), std::move(title), std::move(key), 0) {}

void ReloadMapToolsComponent::ResetMap() {
    plugin->gameWrapper->ExecuteUnrealCommand("servertravel ?");
}

void ReloadMapToolsComponent::LoadCheckpoint(int) {}
