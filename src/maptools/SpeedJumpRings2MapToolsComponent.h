//! Map tools of Speed Jump Rings 2: reset the players, or put the car at a section's start.
#pragma once

#include "maptools/MapToolsComponent.h"

class SpeedJumpRings2MapToolsComponent : public MapToolsComponent {
  public:
    explicit SpeedJumpRings2MapToolsComponent(Splitwright* plugin);

    // The "Level" variable keeps its value.
    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;
};
