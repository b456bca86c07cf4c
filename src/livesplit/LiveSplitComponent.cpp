#include "LiveSplitComponent.h"

#include <imgui.h>

#include "Splitwright.h"
#include "components/PanelHelpers.h"
#include "livesplit/LiveSplitManager.h"

namespace {

using ManagerAction = void (LiveSplitManager::*)();

struct ConsoleCommand {
    const char* name;
    ManagerAction action;
};

constexpr ConsoleCommand kCommands[] = {
    {"speedrun_livesplit_connect", &LiveSplitManager::Connect},
    {"speedrun_livesplit_disconnect", &LiveSplitManager::Disconnect},
    {"speedrun_livesplit_startorsplit", &LiveSplitManager::StartOrSplit},
    {"speedrun_livesplit_start", &LiveSplitManager::StartTimer},
    {"speedrun_livesplit_pause", &LiveSplitManager::Pause},
    {"speedrun_livesplit_resume", &LiveSplitManager::Resume},
    {"speedrun_livesplit_reset", &LiveSplitManager::Reset},
    {"speedrun_livesplit_split", &LiveSplitManager::Split},
    {"speedrun_livesplit_skipsplit", &LiveSplitManager::SkipSplit},
    {"speedrun_livesplit_undosplit", &LiveSplitManager::UndoSplit},
};

constexpr unsigned char kPermission = 32;
constexpr char kSpinner[] = "|/-\\";

struct ControlButton {
    const char* label;
    float width;
    float height;
    ManagerAction action;
    enum class Placement { NewLine, SameLine, AfterSpacing, AfterGap } placement;
};

using P = ControlButton::Placement;
constexpr ControlButton kConnectedControls[] = {
    {"Start", 100, 30, &LiveSplitManager::StartTimer, P::NewLine},
    {"Pause", 66, 30, &LiveSplitManager::Pause, P::SameLine},
    {"Resume", 66, 30, &LiveSplitManager::Resume, P::SameLine},
    {"Split", 100, 30, &LiveSplitManager::Split, P::AfterSpacing},
    {"Skip Split", 66, 30, &LiveSplitManager::SkipSplit, P::SameLine},
    {"Undo Split", 66, 30, &LiveSplitManager::UndoSplit, P::SameLine},
    {"Reset", 100, 30, &LiveSplitManager::Reset, P::AfterSpacing},
    {"Disconnect", 100, 20, &LiveSplitManager::Disconnect, P::AfterGap},
};

}  // namespace

char SpinnerCharacter(double seconds) {
    return kSpinner[static_cast<int>(seconds / 0.05) & 3];
}

LiveSplitComponent::LiveSplitComponent(Splitwright* plugin)
    : PluginComponentBase(plugin), manager(&LiveSplitManager::Get(plugin)) {
    for (const auto& command : kCommands) {
        plugin->cvarManager->registerNotifier(
            command.name,
            [manager = manager, action = command.action](std::vector<std::string>) {
                (manager->*action)();
            },
            "", kPermission);
    }
}

void LiveSplitComponent::Render() {
    const bool connected = manager->IsConnected();
    const bool connecting = manager->IsConnecting();

    ImGui::BulletText("Connection Status: ");
    ImGui::SameLine();
    if (connected) {
        ImGui::TextColored(ImVec4(0, 1, 0, 1), "Connected");
    } else if (connecting) {
        ImGui::TextColored(ImVec4(1, 1, 0, 1), "Connecting %c", SpinnerCharacter(ImGui::GetTime()));
    } else {
        ImGui::TextColored(ImVec4(1, 0, 0, 1), "Not Connected");
    }
    ImGui::BulletText("Status Message: %s", manager->GetStatusMessage().c_str());
    VerticalGap();
    ImGui::Text("Remote Controls:");
    ImGui::Spacing();

    // The manager lives as long as the library, so deferred presses may hold it directly.
    auto defer = [this](ManagerAction action) {
        plugin->gameWrapper->Execute(
            [manager = manager, action](GameWrapper*) { (manager->*action)(); });
    };

    if (!connected) {
        BeginDisabled(connecting);
        if (ImGui::Button(connecting ? "Connecting..." : "Connect", ImVec2(100, 30))) {
            defer(&LiveSplitManager::Connect);
        }
        EndDisabled(connecting);
        return;
    }
    for (const auto& button : kConnectedControls) {
        switch (button.placement) {
            case P::NewLine:
                break;
            case P::SameLine:
                ImGui::SameLine();
                break;
            case P::AfterSpacing:
                ImGui::Spacing();
                break;
            case P::AfterGap:
                VerticalGap();
                break;
        }
        if (ImGui::Button(button.label, ImVec2(button.width, button.height))) {
            defer(button.action);
        }
    }
}
