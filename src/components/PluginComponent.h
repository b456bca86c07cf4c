//! The interface every feature of the plugin implements.
#pragma once

#include <string>

#include "host/CanvasWrapper.h"

// A component hears every hooked game event and may draw a panel and on the game canvas.
// Destroying it through this interface releases everything it owns.
class PluginComponent {
  public:
    virtual ~PluginComponent() = default;

    // Game thread. isPost is false and params points at the game function's argument block
    // only for the report made before the function runs; otherwise params is null.
    virtual void OnEvent(const std::string& eventName, bool isPost, void* params) = 0;
    // Overlay drawing, inside the open window and the component's selected tab.
    virtual void Render() = 0;
    // Once per rendered frame, with that frame's canvas.
    virtual void RenderCanvas(CanvasWrapper& canvas) = 0;
};
