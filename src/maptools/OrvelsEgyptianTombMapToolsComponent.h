//! Map tools of Orvel's Egyptian Tomb: the map resets by reloading.
#pragma once

#include "maptools/ReloadMapToolsComponent.h"

class OrvelsEgyptianTombMapToolsComponent : public ReloadMapToolsComponent {
  public:
    explicit OrvelsEgyptianTombMapToolsComponent(Splitwright* plugin);
};
