#include "BaseKordanePlugin.h"

#include <imgui.h>

BaseKordanePlugin::BaseKordanePlugin(std::string menuTitle, std::string menuName,
                                     int32_t windowFlags)
    : menuTitle(std::move(menuTitle)), menuName(std::move(menuName)), windowFlags(windowFlags) {}

void BaseKordanePlugin::UseHostContext() const {
    ImGui::SetCurrentContext(reinterpret_cast<ImGuiContext*>(imguiContext_.load()));
}

void BaseKordanePlugin::DrawWindow() {
    UseHostContext();
    // The close button only reports a press; whether the window is open is the host's word.
    bool open = true;
    const bool bodyVisible = ImGui::Begin(menuTitle.c_str(), &open, windowFlags);
    if (!open) {
        // Kept even while collapsed, so that the request is acted on in the first frame
        // that draws the body again.
        isWindowOpen = false;
        closeRequested_ = true;
    }
    // Frames drawn off the game thread reach the host before it runs the command, so one
    // press must ask once: a second toggle would open the window again.
    if (bodyVisible) {
        RenderSettings();
        if (closeRequested_.exchange(false)) {
            cvarManager->executeCommand("togglemenu " + menuName, true);
        }
    }
    ImGui::End();
}

std::string BaseKordanePlugin::MenuName() {
    return menuName;
}

std::string BaseKordanePlugin::MenuTitle() {
    return menuTitle;
}

void BaseKordanePlugin::AttachImGuiContext(std::uintptr_t ctx) {
    imguiContext_ = ctx;
    UseHostContext();
}

bool BaseKordanePlugin::BlocksInput() {
    UseHostContext();
    const ImGuiIO& io = ImGui::GetIO();
    return io.WantCaptureMouse || io.WantCaptureKeyboard;
}

bool BaseKordanePlugin::IsOverlay() {
    return true;
}

void BaseKordanePlugin::WindowOpened() {
    isWindowOpen = true;
    closeRequested_ = false;
}

void BaseKordanePlugin::WindowClosed() {
    isWindowOpen = false;
    closeRequested_ = false;
}
