/*
 * Car input reports drive the game side: each one in free play copies the match into liveState
 * while the tab is visible, then lets the two mode atomics change the boost and the input record.
 * Drawing runs the other way: the editors alter liveState under stateMutex, and a copy is queued
 * for the game thread, which applies it if the same match is still running. Buttons and sliders
 * queue variable writes instead. A mode therefore travels from click to variable, from there
 * through the change handler into its atomic, and takes effect at the next input report.
 */
#include "GeneralToolsComponent.h"

#include <imgui.h>

#include <cstring>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "components/PanelHelpers.h"
#include "components/StateEditors.h"

namespace {

// The roll axis is the fifth 32-bit float of the car's input record.
constexpr std::size_t kRollOffset = 16;
// Written again at every input report while mode 2 is on, so boost spent between two reports is
// put back.
constexpr float kUnlimitedBoost = 100.0f;

constexpr std::pair<const char*, float> kGravityPresets[3] = {
    {"Default", -650.0f}, {"Zero", -0.001f}, {"Inverse", 650.0f}};
constexpr std::pair<const char*, float> kSpeedPresets[3] = {
    {"Default", 1.0f}, {"Slow-mo", 0.67f}, {"Fast-mo", 1.5f}};

// The mode a variable's integer value names: itself within 1..highest, else off.
int ModeFrom(int value, int highest) {
    // With highest 2, a stored 3 or -1 becomes 0. Without this check OnEvent would take a stray
    // boost mode for unlimited boost and a stray air-roll mode for a forced right roll.
    return value >= 1 && value <= highest ? value : 0;
}

// Registers no minimum or maximum, so the range check is left to ModeFrom; the last argument has
// the host save the value.
void RegisterSaved(CVarManagerWrapper& console, const char* name, const std::string& value) {
    console.registerCvar(name, value, "", true, false, 0.0f, false, 0.0f, true);
}

}  // namespace

// The handlers capture this and are wrapped by lifetime, which is declared last and so destroyed
// first, before the atomics they write.
GeneralToolsComponent::GeneralToolsComponent(Splitwright* plugin)
    : PluginComponentBase(plugin), drawn(plugin->Clock()) {
    plugin->MirrorCvar(kGravityCvar, "sv_soccar_gravity");
    plugin->MirrorCvar(kGameSpeedCvar, "sv_soccar_gamespeed");
    CVarManagerWrapper& console = *plugin->cvarManager;
    RegisterSaved(console, kBoostCvar, "0");
    console.getCvar(kBoostCvar)
        .addOnValueChanged(lifetime.guard([this](std::string, CVarWrapper cvar) {
            boostMode = ModeFrom(cvar.getIntValue(), 2);
        }));
    RegisterSaved(console, kAirRollCvar, "0");
    console.getCvar(kAirRollCvar)
        .addOnValueChanged(lifetime.guard([this](std::string, CVarWrapper cvar) {
            airRollMode = ModeFrom(cvar.getIntValue(), 3);
        }));
}

void GeneralToolsComponent::OnEvent(const std::string& eventName, bool isPost, void* params) {
    if (eventName == splitwright::events::kSoccarDestroyed ||
        eventName == splitwright::events::kTutorialDestroyed) {
        // This branch comes before the isPost and free-play tests, so either report of the ending
        // counts. liveState keeps its values; the zero alone disables the editors.
        std::lock_guard lock(stateMutex);
        liveStateServer = 0;
        return;
    }
    // The roll has to be in the record before the game's function reads it, so the report after
    // the call is of no use here.
    if (eventName != splitwright::events::kSetVehicleInput || isPost || params == nullptr ||
        !plugin->gameWrapper->IsInFreeplay()) {
        return;
    }
    CaptureLiveState();
    if (const int mode = boostMode; mode != 0) {
        CarWrapper car = plugin->gameWrapper->GetLocalCar();
        // The null wrapper stands in when there is no car, so one IsNull test covers both a
        // missing car and a missing boost component.
        BoostWrapper boost = car.IsNull() ? BoostWrapper(0) : car.GetBoostComponent();
        if (!boost.IsNull()) {
            boost.SetBoostAmount(mode == 1 ? 0.0f : kUnlimitedBoost);
        }
    }
    if (const int mode = airRollMode; mode != 0) {
        const float roll = mode == 1 ? 0.0f : mode == 2 ? -1.0f : 1.0f;
        // Sixteen bytes skip four 4-byte floats. The other fields of the record keep the player's
        // input.
        std::memcpy(static_cast<char*>(params) + kRollOffset, &roll, sizeof roll);
    }
}

void GeneralToolsComponent::CaptureLiveState() {
    if (!drawn.Recently()) {
        // Nobody sees the state: no capture, and the one held grows stale, so that the tab
        // coming back never edits it.
        if (liveStateHeld) {
            // liveStateHeld limits this to the first report after the tab disappears; later ones
            // return without taking the lock.
            std::lock_guard lock(stateMutex);
            liveStateServer = 0;
            liveStateHeld = false;
        }
        return;
    }
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (!server.IsNull()) {
        // Captured before locking, so the overlay waits for a copy and not for the game to be
        // read.
        const GameState captured = GameState::Capture(server);
        std::lock_guard lock(stateMutex);
        liveState = captured;
        // Stored under the same lock as the state, so Render sees a state and the match it belongs
        // to as a pair.
        liveStateServer = server.memory_address;
        liveStateHeld = true;
    }
}

// The name is kept as a bare pointer until the game thread runs the action, so callers must pass
// strings that live on, as the k...Cvar constants do.
void GeneralToolsComponent::SetLater(const char* cvar, float value) {
    plugin->gameWrapper->Execute([console = plugin->cvarManager, cvar, value](GameWrapper*) {
        console->getCvar(cvar).setValue(value);
    });
}

void GeneralToolsComponent::SetLater(const char* cvar, int value) {
    plugin->gameWrapper->Execute([console = plugin->cvarManager, cvar, value](GameWrapper*) {
        console->getCvar(cvar).setValue(value);
    });
}

void GeneralToolsComponent::Render() {
    // Marks the tab as visible, which lets the next input report capture. Until then a tab that
    // was hidden shows disabled editors.
    drawn.Drawn();
    {
        std::lock_guard lock(stateMutex);
        // A state from a match that has ended would move the car and reset the ball of
        // whatever is played now.
        const bool stale = liveStateServer == 0;
        BeginDisabled(stale);
        // Both results are stored before being combined: calling the editors inside the || would
        // skip drawing the ball on a frame where the car changed.
        const bool carChanged = RenderCarStateEditor(liveState.car);
        const bool ballChanged = RenderBallStateEditor(liveState.ball);
        EndDisabled(stale);
        if (!stale && (carChanged || ballChanged)) {
            // The copy holds car and ball together, so editing one also writes back the other as
            // captured. It survives a newer capture replacing liveState before the action runs.
            plugin->gameWrapper->Execute(
                [edited = liveState, capturedIn = liveStateServer](GameWrapper* game) {
                    // The match may have ended before the game thread got here.
                    ServerWrapper server = game->GetGameEventAsServer();
                    if (!server.IsNull() && server.memory_address == capturedIn) {
                        edited.Apply(server);
                    }
                });
        }
    }
    RenderSlider("Game Gravity", kGravityCvar, -2000.0f, 2000.0f, kGravityPresets);
    RenderSlider("Game Speed", kGameSpeedCvar, 0.05f, 5.0f, kSpeedPresets);
    RenderModes("Boost Mutator", kBoostCvar, boostMode, {"Off", "Zero Boost", "Unlimited Boost"});
    RenderModes("Air Roll Mutator", kAirRollCvar, airRollMode,
                {"Off", "Disable Air Roll", "Force Air Roll Left", "Force Air Roll Right"});
}

void GeneralToolsComponent::RenderSlider(const char* node, const char* cvar, float min, float max,
                                         const std::pair<const char*, float> (&presets)[3]) {
    if (ImGui::TreeNodeEx(node, ImGuiTreeNodeFlags_DefaultOpen)) {
        // Read anew each frame, so the slider follows changes made elsewhere; its own change shows
        // once the queued write has run.
        float value = plugin->cvarManager->getCvar(cvar).getFloatValue();
        if (ImGui::SliderFloat(node, &value, min, max, "%.3f", 1.0f)) {
            SetLater(cvar, value);
        }
        for (std::size_t i = 0; i < std::size(presets); ++i) {
            if (i > 0) {
                ImGui::SameLine();
            }
            if (ImGui::Button(presets[i].first, ImVec2(66, 0))) {
                SetLater(cvar, presets[i].second);
            }
        }
        ImGui::TreePop();
    }
    SectionSeparator();
}

void GeneralToolsComponent::RenderModes(const char* node, const char* cvar, int current,
                                        std::initializer_list<const char*> labels) {
    if (ImGui::TreeNodeEx(node, ImGuiTreeNodeFlags_DefaultOpen)) {
        int mode = 0;
        for (const char* label : labels) {
            if (mode > 0) {
                ImGui::SameLine();
            }
            // A label's position is its mode value, so the lists in Render must keep the order of
            // the modes: the third boost label writes 2. The selection moves once the handler has
            // updated the atomic passed as current.
            if (ImGui::RadioButton(label, current == mode)) {
                SetLater(cvar, mode);
            }
            ++mode;
        }
        ImGui::TreePop();
    }
    SectionSeparator();
}
