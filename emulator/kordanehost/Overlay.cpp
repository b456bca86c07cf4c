#include "Overlay.h"

#include <imgui.h>

#include <utility>

namespace emu {

Overlay::Overlay() : context_(ImGui::CreateContext()) {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    io.DisplaySize = ImVec2(kWidth, kHeight);
    // The overlay's own clipboard: a copy in a headless run never reaches the machine's, which
    // a test must not touch (and which Wine answers slowly, or not at all, while other
    // processes start its desktop). A window's platform layer puts the system's back.
    io.ClipboardUserData = &clipboard_;
    io.SetClipboardTextFn = [](void* clipboard, const char* text) {
        *static_cast<std::string*>(clipboard) = text;
    };
    io.GetClipboardTextFn = [](void* clipboard) {
        return static_cast<const std::string*>(clipboard)->c_str();
    };
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
}

Overlay::~Overlay() {
    ImGui::DestroyContext(context_);
}

void Overlay::usePlatform(std::thread::id thread, std::function<void()> platformNewFrame) {
    platformThread_ = thread;
    platformNewFrame_ = std::move(platformNewFrame);
    windowAttached_ = static_cast<bool>(platformNewFrame_);
}

std::optional<std::future<bool>> Overlay::requestScreenshot(const std::string& path) {
    std::lock_guard lock(screenshotMutex_);
    if (!windowAttached_) {
        return std::nullopt;
    }
    screenshot_.emplace();
    screenshot_->path = path;
    return screenshot_->done.get_future();
}

std::optional<Overlay::ScreenshotRequest> Overlay::takeScreenshotRequest() {
    std::lock_guard lock(screenshotMutex_);
    return std::exchange(screenshot_, std::nullopt);
}

void Overlay::beginFrame() {
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    if (platformNewFrame_ && std::this_thread::get_id() == platformThread_) {
        platformNewFrame_();
        ImGui::SetCurrentContext(context_);
    } else {
        io.DeltaTime = 1.0f / 60.0f;
        io.DisplaySize = ImVec2(kWidth, kHeight);
    }
    ImGui::NewFrame();
}

void Overlay::endFrame() {
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    ++frames_;
}

}  // namespace emu
