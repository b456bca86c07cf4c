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
    bool open = isWindowOpen;
    const bool bodyVisible = ImGui::Begin(menuTitle.c_str(), &open, windowFlags);
    if (!open) {
        // Kept even while collapsed, so that the request is acted on in the first frame
        // that draws the body again.
        isWindowOpen = false;
    }
    if (bodyVisible) {
        RenderSettings();
        if (!isWindowOpen) {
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
}

void BaseKordanePlugin::WindowClosed() {
    isWindowOpen = false;
}
