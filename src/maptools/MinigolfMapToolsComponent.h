//! Map tools of Minigolf: the map resets by reloading.
#pragma once

#include "maptools/ReloadMapToolsComponent.h"

class MinigolfMapToolsComponent : public ReloadMapToolsComponent {
  public:
    explicit MinigolfMapToolsComponent(Splitwright* plugin);
};
