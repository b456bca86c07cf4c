//! The auto splitter of Orvel's Giant Rings.
#pragma once

#include "autosplitters/OrvelsRingsAutoSplitterComponent.h"

// Reuses the shared ring rules, segment names and split count unchanged, and adds only the reset
// text, which has no effect on timing.
class OrvelsGiantRingsAutoSplitterComponent : public OrvelsRingsAutoSplitterComponent {
  public:
    using OrvelsRingsAutoSplitterComponent::OrvelsRingsAutoSplitterComponent;

    std::string GetResetDescription() override {
        return "The timer will reset when you press the reset map button or exit to the main "
               "menu.";
    }
};
