/*
 * Feeds mouse, key and text input into the Dear ImGui state of the host's overlay, and reads
 * positions and tab labels back from ImGui's internal window data. The input methods write to io()
 * and then draw a frame, which is when ImGui takes the input in. The queries draw nothing: they
 * report the last frame, so the window must have been drawn before they are called.
 */
#include "OverlayInput.h"

#include "kordanehost/Overlay.h"

namespace testing_support {

ImGuiContext& OverlayInput::context() {
    // ImGui's current context is a global, so it is set on each access rather than once.
    ImGui::SetCurrentContext(host_.overlay().context());
    return *host_.overlay().context();
}

ImGuiIO& OverlayInput::io() {
    return context().IO;
}

void OverlayInput::frame() {
    host_.drawFrame();
}

void OverlayInput::moveMouse(ImVec2 position) {
    io().MousePos = position;
    frame();
}

void OverlayInput::click(ImVec2 position) {
    io().MousePos = position;
    io().MouseDown[0] = true;
    frame();
    // ImGui finds presses and releases by comparing frames, so each state needs a frame of its
    // own.
    io().MouseDown[0] = false;
    frame();
}

void OverlayInput::pressKey(ImGuiKey key) {
    // Dear ImGui 1.86 reads keys through the back end's map; the host's overlay has none.
    io().KeyMap[key] = key;
    io().KeysDown[key] = true;
    frame();
    io().KeysDown[key] = false;
    frame();
}

void OverlayInput::type(const std::string& text) {
    io().AddInputCharactersUTF8(text.c_str());
    frame();
}

ImGuiWindow* OverlayInput::window(const std::string& name) {
    // Called for its side effect: FindWindowByName searches the current context.
    context();
    return ImGui::FindWindowByName(name.c_str());
}

float OverlayInput::overflow(const std::string& windowName) {
    ImGuiWindow* w = window(windowName);
    // Contents reaching x = 410 in a work area that ends at 400 give 10.
    return w->DC.CursorMaxPos.x - w->WorkRect.Max.x;
}

ImVec2 OverlayInput::closeButton(const std::string& windowName) {
    ImGuiWindow* w = window(windowName);
    const ImGuiStyle& style = context().Style;
    const float size = context().FontSize;
    // The button is a font-sized square inside the frame padding: x 100, width 300, padding 4 and
    // font size 13 give 100 + 300 - 4 - 6.5 = 389.5.
    return ImVec2(w->Pos.x + w->Size.x - style.FramePadding.x - size * 0.5f,
                  w->Pos.y + w->TitleBarHeight() * 0.5f);
}

ImVec2 OverlayInput::collapseButton(const std::string& windowName) {
    ImGuiWindow* w = window(windowName);
    const ImGuiStyle& style = context().Style;
    return ImVec2(w->Pos.x + style.FramePadding.x + context().FontSize * 0.5f,
                  w->Pos.y + w->TitleBarHeight() * 0.5f);
}

std::vector<std::string> OverlayInput::tabs(const std::string& windowName) {
    std::vector<std::string> names;
    ImGuiContext& g = context();
    ImGuiWindow* w = window(windowName);
    for (int i = 0; i < g.TabBars.GetMapSize(); ++i) {
        ImGuiTabBar* bar = g.TabBars.TryGetMapData(i);
        // Pool slots whose entry was removed give null.
        if (bar == nullptr) {
            continue;
        }
        // The bar belongs to the window when its rectangle lies inside the window's.
        if (!w->Rect().Contains(bar->BarRect)) {
            continue;
        }
        for (auto& tab : bar->Tabs) {
            names.push_back(bar->GetTabName(&tab));
        }
    }
    return names;
}

}  // namespace testing_support
