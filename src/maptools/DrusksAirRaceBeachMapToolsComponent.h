//! Map tools of Drusk's Air Race Beach: reset the players, or restore a checkpoint's counters
//! and car.
#pragma once

#include "maptools/MapToolsComponent.h"

class DrusksAirRaceBeachMapToolsComponent : public MapToolsComponent {
  public:
    explicit DrusksAirRaceBeachMapToolsComponent(Splitwright* plugin);

    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;
    // The first six rings are a segment of their own: checkpoint N begins segment N + 1.
    int32_t SegmentOfCheckpoint(int checkpoint) const override;
};
