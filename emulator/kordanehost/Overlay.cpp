#include "Overlay.h"

#include <imgui.h>

namespace emu {

Overlay::Overlay() : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(kWidth, kHeight);
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

Overlay::~Overlay() {
    ImGui::DestroyContext(context_);
}

void Overlay::beginFrame() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60.0f;
    io.DisplaySize = ImVec2(kWidth, kHeight);
    ImGui::NewFrame();
}

void Overlay::endFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ++frames_;
}

}  // namespace emu
