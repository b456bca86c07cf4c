//! Drives the host's overlay the way a person does: mouse moves and clicks over real frames.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "kordanehost/Host.h"

namespace testing_support {

// Uses this binary's Dear ImGui on the host's context; both are the same version.
class OverlayInput {
  public:
    explicit OverlayInput(emu::Host& host) : host_(host) {}

    void frame();
    void moveMouse(ImVec2 position);
    // Press in one frame, release in the next.
    void click(ImVec2 position);
    // A key pressed in one frame and released in the next.
    void pressKey(ImGuiKey key);
    // Characters typed in one frame, into whatever holds the keyboard.
    void type(const std::string& text);

    ImGuiWindow* window(const std::string& name);
    // How far the widest line of a window's contents reached past its right edge in the last
    // frame (0 or less: every line fits).
    float overflow(const std::string& windowName);
    // A point inside the close button of a window's title bar.
    ImVec2 closeButton(const std::string& windowName);
    // The collapse arrow at the left end of the title bar.
    ImVec2 collapseButton(const std::string& windowName);
    // Tab labels of the window's only tab bar, in the order they were drawn.
    std::vector<std::string> tabs(const std::string& windowName);
    ImGuiIO& io();

  private:
    ImGuiContext& context();
    emu::Host& host_;
};

}  // namespace testing_support
