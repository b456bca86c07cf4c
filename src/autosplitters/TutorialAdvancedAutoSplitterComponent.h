//! Splits the advanced tutorial on its section goals and the pop-up after section five.
#pragma once

#include <cstdint>

#include "autosplitters/AutoSplitterComponent.h"

class TutorialAdvancedAutoSplitterComponent : public AutoSplitterComponent {
  public:
    using AutoSplitterComponent::AutoSplitterComponent;

    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;
    std::string GetResetDescription() override;

    bool isInTutorial = false;
    // Cleared only when the tutorial's game event is destroyed.
    int32_t segment4GoalsScored = 0;
    int32_t segment5GoalsScored = 0;
};
