//! Map tools of Air Dribble Hoops: the map resets by reloading.
#pragma once

#include "maptools/ReloadMapToolsComponent.h"

class AirDribbleHoopsMapToolsComponent : public ReloadMapToolsComponent {
  public:
    explicit AirDribbleHoopsMapToolsComponent(Splitwright* plugin);
};
