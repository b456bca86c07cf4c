//! A plugin with one Dear ImGui window in the host's overlay.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "NetcodePlugin.h"
#include "host/PluginWindow.h"

// The host calls the window operations from its overlay drawing; WindowOpened and
// WindowClosed may come from the game thread, so the open flag is atomic.
class BaseKordanePlugin : public NetcodePlugin, public Kordane::Plugin::PluginWindow {
  public:
    BaseKordanePlugin(std::string menuTitle, std::string menuName, int32_t windowFlags);

    // Begins the window with a close button; draws RenderSettings while the body is
    // visible; after a press of the close button asks the host to close it.
    void DrawWindow() override;
    std::string MenuName() override;
    std::string MenuTitle() override;
    void AttachImGuiContext(std::uintptr_t ctx) override;
    // True while Dear ImGui wants the mouse or the keyboard.
    bool BlocksInput() override;
    bool IsOverlay() override;
    void WindowOpened() override;
    void WindowClosed() override;

    // The window body.
    virtual void RenderSettings() = 0;

  protected:
    // This library's Dear ImGui keeps its own current context; every entry point that draws
    // makes the host's context current first.
    void UseHostContext() const;

    std::string menuTitle;
    std::string menuName;
    int32_t windowFlags;
    std::atomic<bool> isWindowOpen{false};

  private:
    std::atomic<std::uintptr_t> imguiContext_{0};
    // A press of the close button not yet passed on to the host.
    std::atomic<bool> closeRequested_{false};
};
