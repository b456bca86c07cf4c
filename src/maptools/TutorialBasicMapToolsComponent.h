//! Map tools of the basic tutorial: restart it, or put car and ball at a section's start.
#pragma once

#include "maptools/MapToolsComponent.h"

class TutorialBasicMapToolsComponent : public MapToolsComponent {
  public:
    explicit TutorialBasicMapToolsComponent(Splitwright* plugin);

    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;
};
