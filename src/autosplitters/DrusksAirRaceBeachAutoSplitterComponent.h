//! Splits Drusk's Air Race Beach from the first player's ring and checkpoint counters
//! (13 splits).
#pragma once

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

class DrusksAirRaceBeachAutoSplitterComponent : public AutoSplitterComponent {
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

    // The kismet int "Player1Count": rings passed.
    WatchedValue<int32_t> rings;
    // The kismet int "Player1CPCount": checkpoints passed, the finish line the last.
    WatchedValue<int32_t> checkpoint;
};
