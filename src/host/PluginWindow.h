//! The interface through which the host's overlay shows a plugin's window.
#pragma once

#include <cstdint>
#include <string>

#include "HostApi.h"

namespace Kordane::Plugin {

// The host calls every operation from its overlay drawing, which may be a thread other than
// the game thread. It calls AttachImGuiContext before the first DrawWindow, WindowOpened
// when it shows the window and WindowClosed when it hides it ("togglemenu" + MenuName()).
class KORDANE_API PluginWindow {
  public:
    virtual ~PluginWindow();

    virtual void DrawWindow() = 0;
    virtual std::string MenuName() = 0;
    virtual std::string MenuTitle() = 0;
    // ctx is the host's ImGuiContext*.
    virtual void AttachImGuiContext(std::uintptr_t ctx) = 0;
    virtual bool BlocksInput() = 0;
    virtual bool IsOverlay() = 0;
    virtual void WindowOpened() = 0;
    virtual void WindowClosed() = 0;
};

}  // namespace Kordane::Plugin
