//! Splits Minigolf: starts when the car first moves after the match begins, splits on each of
//! the nine goals (the ball explodes).
#pragma once

#include "autosplitters/AutoSplitterComponent.h"

class MinigolfAutoSplitterComponent : public AutoSplitterComponent {
  public:
    using AutoSplitterComponent::AutoSplitterComponent;

    // A splitter enabled in the middle of a match waits for the next one.
    void OnEnable() override;
    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;
    std::string GetResetDescription() override;

    // From the match's InitGame until its game event is destroyed.
    bool mapStarted = false;
};
