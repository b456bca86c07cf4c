//! Map tools of Speed Jump Rings 3: level 1 with the car at the start, or level N.
#pragma once

#include "maptools/MapToolsComponent.h"

class SpeedJumpRings3MapToolsComponent : public MapToolsComponent {
  public:
    explicit SpeedJumpRings3MapToolsComponent(Splitwright* plugin);

    void ResetMap() override;
    // Checkpoint 1 is the reset.
    void LoadCheckpoint(int checkpoint) override;
};
