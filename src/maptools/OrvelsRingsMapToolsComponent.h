//! Map tools shared by Orvel's two ring courses: back to level 1, or to level N.
#pragma once

#include "maptools/MapToolsComponent.h"

// Each course has its own subclass; the rules and the 20 levels are the same.
class OrvelsRingsMapToolsComponent : public MapToolsComponent {
  public:
    static constexpr int32_t kLevels = 20;

    OrvelsRingsMapToolsComponent(Splitwright* plugin,
                                 std::shared_ptr<AutoSplitterComponent> autoSplitter,
                                 std::string title, std::string key);

    // Stops the map's timer, clears its counters, level 1, players to the start.
    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;
};
