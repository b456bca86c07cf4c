/*
 * Draws the log's tail and a command line in one ImGui window. Each frame copies the newest
 * entries out of the log, so its lock is not held while drawing; an entered line is echoed to the
 * log and handed to the host.
 */
#include "ConsoleWindow.h"

#include <imgui.h>

#include "Host.h"

namespace emu {
namespace {

constexpr std::size_t kLinesShown = 400;

}  // namespace

void ConsoleWindow::draw() {
    if (!visible_) {
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(660, 60), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(600, 420), ImGuiCond_FirstUseEver);
    bool open = true;
    if (ImGui::Begin("Console", &open)) {
        const float footer = ImGui::GetFrameHeightWithSpacing();
        // A negative height leaves that much room at the bottom, here one row for the input line.
        ImGui::BeginChild("Log", ImVec2(0, -footer), false, ImGuiWindowFlags_HorizontalScrollbar);
        for (const auto& entry : host_.log().tail(kLinesShown)) {
            const bool error = entry.rfind("error:", 0) == 0;
            if (error) {
                ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
            }
            ImGui::TextUnformatted(entry.c_str());
            if (error) {
                ImGui::PopStyleColor();
            }
        }
        // Follows the newest line while new lines come in.
        if (const std::size_t written = host_.log().size(); written != shownEntries_) {
            ImGui::SetScrollHereY(1.0f);
            shownEntries_ = written;
        }
        ImGui::EndChild();
        ImGui::SetNextItemWidth(-1.0f);
        if (ImGui::InputText("##command", input_, sizeof input_,
                             ImGuiInputTextFlags_EnterReturnsTrue)) {
            const std::string line = input_;
            input_[0] = '\0';
            if (!line.empty()) {
                host_.log().write("] " + line);
                host_.executeCommand(line, 0);
            }
            // Enter takes the focus from the field; -1 gives it back to the widget just drawn,
            // ready for the next command.
            ImGui::SetKeyboardFocusHere(-1);
        }
    }
    // ImGui requires End even when Begin returned false for a collapsed window.
    ImGui::End();
    if (!open) {
        visible_ = false;
    }
}

}  // namespace emu
