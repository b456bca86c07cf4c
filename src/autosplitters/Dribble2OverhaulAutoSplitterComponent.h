//! Splits Dribble Challenge 2 Overhaul on each goal and the final ball explosion (30 splits).
#pragma once

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

class Dribble2OverhaulAutoSplitterComponent : public AutoSplitterComponent {
  public:
    using AutoSplitterComponent::AutoSplitterComponent;

    void OnEnable() override;
    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;
    std::string GetResetDescription() override;

    // The kismet int "Level": the goal being played, 1 to 30.
    WatchedValue<int32_t> checkpoint;
    // The kismet bool "Timing": the map's run timer is running.
    WatchedValue<bool> timing;
};
