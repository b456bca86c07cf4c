//! The built-in maps of the catalogue, in the order the chooser lists them.
#pragma once

#include <memory>

#include "maptools/AirDribbleHoopsMapToolsComponent.h"
#include "maptools/Dribble2OverhaulMapToolsComponent.h"
#include "maptools/DrusksAirRaceBeachMapToolsComponent.h"
#include "maptools/MinigolfMapToolsComponent.h"
#include "maptools/OrvelsEgyptianTombMapToolsComponent.h"
#include "maptools/OrvelsGiantRingsMapToolsComponent.h"
#include "maptools/OrvelsNeonRingsMapToolsComponent.h"
#include "maptools/SpeedJumpRings1MapToolsComponent.h"
#include "maptools/SpeedJumpRings2MapToolsComponent.h"
#include "maptools/SpeedJumpRings3MapToolsComponent.h"
#include "maptools/TutorialAdvancedMapToolsComponent.h"
#include "maptools/TutorialBasicMapToolsComponent.h"

using MapToolsFactory = std::unique_ptr<MapToolsComponent> (*)(Splitwright*);

// Gives map types with different constructors' names one common function signature, so that the
// address of each instantiation fits a MapToolsFactory entry. A type used here must derive from
// MapToolsComponent and be constructible from the plugin pointer alone; FileMapToolsComponent,
// which also needs a definition, a file name and a source, does not qualify. The table holds only
// function pointers, so no map exists until its entry is called.
template <typename Map>
std::unique_ptr<MapToolsComponent> MakeMapTools(Splitwright* plugin) {
    // The unique_ptr to Map converts to one to the base class, so the caller owns the map without
    // knowing its type.
    return std::make_unique<Map>(plugin);
}

// Index 0 is the map chosen when the plugin loads.
inline constexpr MapToolsFactory kMapCatalogue[] = {
    &MakeMapTools<TutorialBasicMapToolsComponent>,
    &MakeMapTools<TutorialAdvancedMapToolsComponent>,
    &MakeMapTools<DrusksAirRaceBeachMapToolsComponent>,
    &MakeMapTools<OrvelsNeonRingsMapToolsComponent>,
    &MakeMapTools<OrvelsGiantRingsMapToolsComponent>,
    &MakeMapTools<AirDribbleHoopsMapToolsComponent>,
    &MakeMapTools<SpeedJumpRings1MapToolsComponent>,
    &MakeMapTools<SpeedJumpRings2MapToolsComponent>,
    &MakeMapTools<SpeedJumpRings3MapToolsComponent>,
    &MakeMapTools<Dribble2OverhaulMapToolsComponent>,
    &MakeMapTools<OrvelsEgyptianTombMapToolsComponent>,
    &MakeMapTools<MinigolfMapToolsComponent>,
};
