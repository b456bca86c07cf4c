//! The host's console as an overlay window: the log and a command line.
#pragma once

#include <atomic>
#include <string>

namespace emu {

class Host;

// Drawn by the host inside its overlay frames; commands typed here run on the game thread.
class ConsoleWindow {
  public:
    explicit ConsoleWindow(Host& host) : host_(host) {}

    void toggle() { visible_ = !visible_; }
    void show() { visible_ = true; }
    bool visible() const { return visible_; }
    // Overlay thread, inside a frame.
    void draw();

  private:
    Host& host_;
    std::atomic<bool> visible_{false};
    char input_[512] = {};
    std::size_t shownEntries_ = 0;
};

}  // namespace emu
