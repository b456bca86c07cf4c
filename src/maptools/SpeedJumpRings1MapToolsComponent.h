//! Map tools of Speed Jump Rings 1: reset the players; no checkpoints.
#pragma once

#include "maptools/MapToolsComponent.h"

class SpeedJumpRings1MapToolsComponent : public MapToolsComponent {
  public:
    explicit SpeedJumpRings1MapToolsComponent(Splitwright* plugin);

    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;
};
