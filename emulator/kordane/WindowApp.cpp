/*
 * Shows the host's overlay in a GLFW window and feeds it that window's input. Opening creates the
 * window and makes its OpenGL context current on the calling thread, which the later drawing
 * relies on. The run loop attaches the Dear ImGui backends to the host's own context, then polls
 * events, draws under the host's frame lock, answers a pending screenshot and swaps buffers. It
 * detaches the backends before returning, while the window they use still exists.
 */
#include "WindowApp.h"

#include <GLFW/glfw3.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <thread>

#include "kordanehost/ConsoleWindow.h"
#include "kordanehost/Host.h"
#include "kordanehost/Overlay.h"
#include "kordanehost/PathText.h"
#include "kordanehost/SoftwareRenderer.h"

namespace kordane {

std::unique_ptr<WindowApp> WindowApp::open(std::string* error) {
    if (glfwInit() == GLFW_FALSE) {
        *error = "cannot open a window: no display (run it under xvfb-run, or drop --window)";
        return nullptr;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    GLFWwindow* window = glfwCreateWindow(static_cast<int>(emu::Overlay::kWidth),
                                          static_cast<int>(emu::Overlay::kHeight),
                                          "kordane - Splitwright", nullptr, nullptr);
    if (window == nullptr) {
        // No WindowApp exists yet whose destructor would end GLFW, so it is ended here.
        glfwTerminate();
        *error = "cannot open a window with OpenGL 3";
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    // Each buffer swap waits for a screen refresh, which paces the loop in run: it has no sleep of
    // its own.
    glfwSwapInterval(1);
    return std::unique_ptr<WindowApp>(new WindowApp(window));
}

WindowApp::~WindowApp() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

bool WindowApp::writeFramebuffer(const std::string& path) {
    int width = 0;
    int height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    emu::Image image{width, height,
                     std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4)};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // OpenGL's rows run bottom to top.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swaps each row with its mirror up to the middle: with height 5, rows 0 and 1 trade places
    // with 4 and 3, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(image.rgba.begin() + y * row, image.rgba.begin() + (y + 1) * row,
                         image.rgba.begin() + (height - 1 - y) * row);
    }
    return emu::writePng(image, emu::pathFromText(path)).empty();
}

void WindowApp::handleKeys(emu::Host& host) {
    const bool f1 = glfwGetKey(window_, GLFW_KEY_F1) == GLFW_PRESS;
    const bool f2 = glfwGetKey(window_, GLFW_KEY_F2) == GLFW_PRESS;
    // Acts only on the change from up to down, so a key held over many frames toggles once.
    if (f1 && !f1Down_) {
        host.consoleWindow().toggle();
    }
    if (f2 && !f2Down_) {
        host.executeCommand("togglemenu splitwright", 0);
    }
    f1Down_ = f1;
    f2Down_ = f2;
}

void WindowApp::run(emu::Host& host, const std::atomic<bool>& quit) {
    ImGuiContext* context = host.overlay().context();
    // This executable's Dear ImGui runs the backends on the host's context.
    ImGui::SetCurrentContext(context);
    ImGui_ImplGlfw_InitForOpenGL(window_, true);
    ImGui_ImplOpenGL3_Init("#version 130");
    host.withFrameLock([&] {
        host.overlay().usePlatform(std::this_thread::get_id(), [context] {
            ImGui::SetCurrentContext(context);
            ImGui_ImplOpenGL3_NewFrame();
            ImGui_ImplGlfw_NewFrame();
        });
    });
    host.consoleWindow().show();

    while (!quit && glfwWindowShouldClose(window_) == GLFW_FALSE) {
        glfwPollEvents();
        handleKeys(host);
        host.withFrameLock([&] {
            host.drawFrame();
            ImGui::SetCurrentContext(context);
            int width = 0;
            int height = 0;
            glfwGetFramebufferSize(window_, &width, &height);
            glViewport(0, 0, width, height);
            glClearColor(0.13f, 0.17f, 0.23f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        });
        // Read before the swap, since the back buffer's contents are undefined after it. The
        // requester gets false if writing the picture fails.
        if (auto request = host.overlay().takeScreenshotRequest()) {
            request->done.set_value(writeFramebuffer(request->path));
        }
        glfwSwapBuffers(window_);
    }

    // The host lets go of the frame callback first, so no later frame calls into backends already
    // shut down.
    host.withFrameLock([&] {
        host.overlay().usePlatform({}, nullptr);
        ImGui::SetCurrentContext(context);
        ImGui_ImplOpenGL3_Shutdown();
        ImGui_ImplGlfw_Shutdown();
    });
}

}  // namespace kordane
