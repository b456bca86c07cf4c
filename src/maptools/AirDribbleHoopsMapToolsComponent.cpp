/*
 * Hands the shared reload-based map tools this map's splitter and names, and adds no behaviour of
 * its own.
 */
#include "AirDribbleHoopsMapToolsComponent.h"

#include "autosplitters/AirDribbleHoopsAutoSplitterComponent.h"

AirDribbleHoopsMapToolsComponent::AirDribbleHoopsMapToolsComponent(Splitwright* plugin)
    : ReloadMapToolsComponent(plugin,
                              std::make_shared<AirDribbleHoopsAutoSplitterComponent>(plugin),
                              "Air Dribble Hoops", "airhoops") {}
