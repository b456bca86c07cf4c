//! The host's Dear ImGui context and the frames it builds for the overlay.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

struct ImGuiContext;

namespace emu {

// Owns the context that plugins draw into. Frames are built by one thread at a time (the
// host serialises them); nothing is shown unless a window backend presents the draw data.
class Overlay {
  public:
    static constexpr float kWidth = 1280.0f;
    static constexpr float kHeight = 800.0f;
    static constexpr float kPluginWindowWidth = 560.0f;
    static constexpr float kPluginWindowHeight = 520.0f;

    Overlay();
    ~Overlay();
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    ImGuiContext* context() const { return context_; }
    std::uintptr_t handle() const { return reinterpret_cast<std::uintptr_t>(context_); }

    // A real window: on its thread, platformNewFrame feeds Dear ImGui the window's size,
    // time and input instead of the fixed headless values. Frames built on other threads
    // (the ui_ commands) stay headless. Call it, like beginFrame, under the host's frame lock.
    void usePlatform(std::thread::id thread, std::function<void()> platformNewFrame);

    // With a real window the screenshot is of the pixels it shows: the window thread takes
    // the request after presenting a frame. Without one, the result is nullopt.
    std::optional<std::future<bool>> requestScreenshot(const std::string& path);
    struct ScreenshotRequest {
        std::string path;
        std::promise<bool> done;
    };
    std::optional<ScreenshotRequest> takeScreenshotRequest();

    void beginFrame();
    void endFrame();
    std::uint64_t frameCount() const { return frames_; }

  private:
    ImGuiContext* context_;
    std::thread::id platformThread_;
    std::function<void()> platformNewFrame_;
    std::atomic<bool> windowAttached_{false};
    std::mutex screenshotMutex_;
    std::optional<ScreenshotRequest> screenshot_;
    std::uint64_t frames_ = 0;
    // Read and written only inside frames.
    std::string clipboard_;
};

}  // namespace emu
