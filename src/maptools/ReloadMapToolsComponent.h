//! Map tools of a map that resets by reloading itself and has no checkpoints.
#pragma once

#include "maptools/MapToolsComponent.h"

class ReloadMapToolsComponent : public MapToolsComponent {
  public:
    ReloadMapToolsComponent(Splitwright* plugin,
                            std::shared_ptr<AutoSplitterComponent> autoSplitter, std::string title,
                            std::string key);

    // "servertravel ?" to the game: the current map loads again.
    void ResetMap() override;
    // There are no checkpoints, so nothing asks for one.
    void LoadCheckpoint(int checkpoint) override;
};
