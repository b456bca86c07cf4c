// A build without GLFW (the Windows build): kordane runs scripted and real-time sessions, but
// has no window to draw the overlay in.
#include "WindowApp.h"

namespace kordane {

std::unique_ptr<WindowApp> WindowApp::open(std::string* error) {
    *error = "this kordane was built without a window (GLFW was not found); use --realtime";
    return nullptr;
}

WindowApp::~WindowApp() = default;

void WindowApp::run(emu::Host&, const std::atomic<bool>&) {}

}  // namespace kordane
