//! Splits Speed Jump Rings 3 on each level step and the return to level 1 (14 splits).
#pragma once

#include <string>

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

class SpeedJumpRings3AutoSplitterComponent : public AutoSplitterComponent {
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

    // The kismet string "displaytimer".
    WatchedValue<std::string> timer;
    // The kismet int "Level".
    WatchedValue<int32_t> level;
};
