//! Map tools of Orvel's Giant Rings.
#pragma once

#include "maptools/OrvelsRingsMapToolsComponent.h"

class OrvelsGiantRingsMapToolsComponent : public OrvelsRingsMapToolsComponent {
  public:
    explicit OrvelsGiantRingsMapToolsComponent(Splitwright* plugin);
};
