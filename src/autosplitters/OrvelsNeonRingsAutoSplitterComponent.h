//! The auto splitter of Orvel's Neon Rings.
#pragma once

#include "autosplitters/OrvelsRingsAutoSplitterComponent.h"

// Inherits event handling, segments and descriptions from the shared ring splitter, supplying only
// its own wording for when the timer resets.
class OrvelsNeonRingsAutoSplitterComponent : public OrvelsRingsAutoSplitterComponent {
  public:
    using OrvelsRingsAutoSplitterComponent::OrvelsRingsAutoSplitterComponent;

    std::string GetResetDescription() override {
        return "The timer will reset when you press Reset Map or leave the map.";
    }
};
