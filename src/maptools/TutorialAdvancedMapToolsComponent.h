//! Map tools of the advanced tutorial: restart it, or set up sections three to five.
#pragma once

#include "maptools/MapToolsComponent.h"

class TutorialAdvancedMapToolsComponent : public MapToolsComponent {
  public:
    explicit TutorialAdvancedMapToolsComponent(Splitwright* plugin);

    void ResetMap() override;
    // Sections one and two have buttons and commands but nothing to set up.
    void LoadCheckpoint(int checkpoint) override;
};
