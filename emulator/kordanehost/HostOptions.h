//! How a host is set up: its folder, its output and how time runs.
#pragma once

#include <filesystem>
#include <iostream>
#include <ostream>

namespace emu {

struct HostOptions {
    // The host's folder (GetKordanePath); its "plugins" folder and config live there.
    std::filesystem::path kordanePath;
    std::ostream* out = &std::cout;
    // Draw overlay frames on the game thread every second tick. Off when another thread
    // draws them (real time) or a test draws them itself.
    bool framesOnGameThread = true;
    // Each tick waits for its moment on the wall clock instead of running at once.
    bool realtime = false;
};

}  // namespace emu
