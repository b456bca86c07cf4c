#include "SaveStatesComponent.h"

#include <imgui.h>

#include "Splitwright.h"
#include "components/PanelHelpers.h"
#include "components/StateEditors.h"

namespace {

constexpr unsigned char kPermission = 36;

}  // namespace

SaveStatesComponent::SaveStatesComponent(Splitwright* plugin) : PluginComponentBase(plugin) {
    plugin->cvarManager->registerNotifier(
        "speedrun_savestate_save",
        lifetime.guard([this](std::vector<std::string>) { SaveState(); }), "", kPermission);
    plugin->cvarManager->registerNotifier(
        "speedrun_savestate_load",
        lifetime.guard([this](std::vector<std::string>) { LoadState(); }), "", kPermission);
}

void SaveStatesComponent::SaveState() {
    if (!plugin->gameWrapper->IsInFreeplay()) {
        return;
    }
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (server.IsNull()) {
        return;
    }
    const GameState captured = GameState::Capture(server);
    std::lock_guard lock(stateMutex);
    savedState = captured;
    hasState = true;
}

void SaveStatesComponent::LoadState() {
    GameState slot;
    {
        std::lock_guard lock(stateMutex);
        if (!hasState) {
            return;
        }
        slot = savedState;
    }
    if (!plugin->gameWrapper->IsInFreeplay()) {
        return;
    }
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (!server.IsNull()) {
        slot.Apply(server);
    }
}

void SaveStatesComponent::Render() {
    const bool inFreeplay = plugin->gameWrapper->IsInFreeplay();
    std::lock_guard lock(stateMutex);
    BeginDisabled(!inFreeplay);
    if (ImGui::Button("Save State")) {
        plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) { SaveState(); }));
    }
    ImGui::SameLine();
    const bool nothingSaved = inFreeplay && !hasState;
    BeginDisabled(nothingSaved);
    if (ImGui::Button("Load State")) {
        plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) { LoadState(); }));
    }
    SectionSeparator();
    RenderCarStateEditor(savedState.car);
    RenderBallStateEditor(savedState.ball);
    EndDisabled(nothingSaved);
    EndDisabled(!inFreeplay);
}
