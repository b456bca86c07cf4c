//! Splits Speed Jump Rings 2 as the car enters the end of each section, then on the pop-up
//! when the map's timer stops (11 splits).
#pragma once

#include <string>
#include <vector>

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/OrientedBox.h"
#include "autosplitters/WatchedValue.h"

class SpeedJumpRings2AutoSplitterComponent : public AutoSplitterComponent {
  public:
    explicit SpeedJumpRings2AutoSplitterComponent(Splitwright* plugin);

    void OnEnable() override;
    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;
    std::string GetResetDescription() override;

    // Entry n (from 1) is the end of section n; only the current segment's is tested.
    const std::vector<OrientedBox> volumes;
    // The kismet string "displaytimer": the map's displayed run time.
    WatchedValue<std::string> timer;
};
