//! Splits one of Orvel's ring courses from its timer flag and level counter (20 splits).
#pragma once

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

// Giant Rings and Neon Rings share these rules; each has its own subclass.
class OrvelsRingsAutoSplitterComponent : public AutoSplitterComponent {
  public:
    using AutoSplitterComponent::AutoSplitterComponent;

    void OnEnable() override;
    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;

    // The kismet bool "Timing": the map's timer is running.
    WatchedValue<bool> timing;
    // The kismet int "Level": the level being played, 1 to 20.
    WatchedValue<int32_t> level;
};
