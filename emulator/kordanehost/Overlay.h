//! The host's Dear ImGui context and the frames it builds for the overlay.
#pragma once

#include <cstdint>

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

    void beginFrame();
    void endFrame();
    std::uint64_t frameCount() const { return frames_; }

  private:
    ImGuiContext* context_;
    std::uint64_t frames_ = 0;
};

}  // namespace emu
