//! Splits Air Dribble Hoops from its timer flag and level counter (21 splits).
#pragma once

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

class AirDribbleHoopsAutoSplitterComponent : public AutoSplitterComponent {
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

    // The kismet bool "Timer": the map's run timer is running.
    WatchedValue<bool> timer;
    // The kismet int "Level": the level being played, 1 to 21.
    WatchedValue<int32_t> level;
};
