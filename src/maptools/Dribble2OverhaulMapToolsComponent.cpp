/*
 * Only a constructor: it passes this map's splitter and names to the base class, which does the
 * work of reloading.
 */
#include "Dribble2OverhaulMapToolsComponent.h"

#include "autosplitters/Dribble2OverhaulAutoSplitterComponent.h"

Dribble2OverhaulMapToolsComponent::Dribble2OverhaulMapToolsComponent(Splitwright* plugin)
    : ReloadMapToolsComponent(plugin,
                              std::make_shared<Dribble2OverhaulAutoSplitterComponent>(plugin),
                              "Dribble Challenge 2 Overhaul", "dribble2overhaul") {}
