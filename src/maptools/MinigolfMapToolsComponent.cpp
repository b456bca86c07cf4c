/*
 * Gives the shared reload tools a Minigolf splitter, its title and the key "minigolf".
 */
#include "MinigolfMapToolsComponent.h"

#include "autosplitters/MinigolfAutoSplitterComponent.h"

MinigolfMapToolsComponent::MinigolfMapToolsComponent(Splitwright* plugin)
    : ReloadMapToolsComponent(plugin, std::make_shared<MinigolfAutoSplitterComponent>(plugin),
                              "Minigolf", "minigolf") {}
