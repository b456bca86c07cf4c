//! The overlay in a real desktop window: GLFW and OpenGL 3 through Dear ImGui's backends.
#pragma once

#include <atomic>
#include <memory>
#include <string>

struct GLFWwindow;

namespace emu {
class Host;
}

namespace kordane {

// Main thread only, as GLFW requires. Draws the host's overlay frames and feeds them the
// window's input; F1 toggles the host console window, F2 the Splitwright window.
class WindowApp {
  public:
    // Null with *error when there is no display or no OpenGL 3.
    static std::unique_ptr<WindowApp> open(std::string* error);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    // Until the window is closed or quit is set.
    void run(emu::Host& host, const std::atomic<bool>& quit);

  private:
    explicit WindowApp(GLFWwindow* window) : window_(window) {}
    void handleKeys(emu::Host& host);
    bool writeFramebuffer(const std::string& path);

    GLFWwindow* window_;
    bool f1Down_ = false;
    bool f2Down_ = false;
};

}  // namespace kordane
