//! Splits Speed Jump Rings 1 every tenth ring and on the pop-up after the last (17 splits).
#pragma once

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

class SpeedJumpRings1AutoSplitterComponent : public AutoSplitterComponent {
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

    // The kismet int "Rings": rings passed, 162 in a complete run.
    WatchedValue<int32_t> rings;
};
