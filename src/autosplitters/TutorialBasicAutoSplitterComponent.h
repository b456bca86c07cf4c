//! Splits the basic tutorial on its welcome pop-up, its section goals and its last pop-up.
#pragma once

#include "autosplitters/AutoSplitterComponent.h"

class TutorialBasicAutoSplitterComponent : public AutoSplitterComponent {
  public:
    using AutoSplitterComponent::AutoSplitterComponent;

    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;
    std::string GetResetDescription() override;

    // Between the tutorial's begin-play and the destruction of its game event.
    bool isInTutorial = false;
};
