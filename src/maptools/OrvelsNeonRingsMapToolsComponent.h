//! Map tools of Orvel's Neon Rings.
#pragma once

#include "maptools/OrvelsRingsMapToolsComponent.h"

class OrvelsNeonRingsMapToolsComponent : public OrvelsRingsMapToolsComponent {
  public:
    explicit OrvelsNeonRingsMapToolsComponent(Splitwright* plugin);
};
