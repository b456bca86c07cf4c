//! Map tools of Dribble Challenge 2 Overhaul: the map resets by reloading.
#pragma once

#include "maptools/ReloadMapToolsComponent.h"

class Dribble2OverhaulMapToolsComponent : public ReloadMapToolsComponent {
  public:
    explicit Dribble2OverhaulMapToolsComponent(Splitwright* plugin);
};
