/*
 * Ties the host's callbacks to the plugin's components. Loading builds the components, then the
 * hooks, then the netcode manager; after that each hooked game event passes through FanOut to the
 * components in tab order, and the drawable and the settings window walk the same list. The clock
 * is brought up to date before an event is handed on, so components read the current time. Run
 * words from other players bypass the components and become console commands.
 */
#include "Splitwright.h"

#include <imgui.h>

#include "GameEventNames.h"
#include "PluginExports.h"
#include "PluginInfo.h"
#include "components/GeneralToolsComponent.h"
#include "components/KismetEditorComponent.h"
#include "components/PanelHelpers.h"
#include "components/SaveStatesComponent.h"
#include "host/CarWrapper.h"
#include "livesplit/LiveSplitComponent.h"
#include "maptools/MapToolsSelectorComponent.h"
#include "netcode/NetcodeManager.h"
#include "practice/PracticeSession.h"

namespace {

struct RelayCommand {
    const char* word;
    const char* command;
};

constexpr RelayCommand kRelayCommands[] = {
    {"Start", "speedrun_livesplit_start"},
    {"Split", "speedrun_livesplit_split"},
    {"Reset", "speedrun_livesplit_reset"},
};

}  // namespace

Splitwright::Splitwright()
    : BaseKordanePlugin(splitwright::kDisplayName, splitwright::kMenuName, 0) {}

// Defined here because the header only declares PracticeSession, and destroying the unique_ptr
// needs the complete type.
Splitwright::~Splitwright() = default;

void Splitwright::onLoad() {
    // Tab order; each constructor registers its own console variables and commands.
    components.emplace_back("General Tools", std::make_unique<GeneralToolsComponent>(this));
    components.emplace_back("Map Tools", std::make_unique<MapToolsSelectorComponent>(this));
    components.emplace_back("Save States", std::make_unique<SaveStatesComponent>(this));
    components.emplace_back("LiveSplit Controls", std::make_unique<LiveSplitComponent>(this));
    components.emplace_back("Kismet Editor", std::make_unique<KismetEditorComponent>(this));
    RegisterEventHooks();
    netcode = std::make_shared<NetcodeManager>(
        cvarManager, gameWrapper, exports, [this](const std::string& content, PriWrapper sender) {
            OnNetcodeMessage(content, std::move(sender));
        });
}

void Splitwright::onUnload() {
    // Resetting one by one fixes the order, which clear() alone does not promise. The practice
    // session goes last, so a component can still use it while it is being destroyed.
    for (auto& [title, component] : components) {
        component.reset();
    }
    components.clear();
    practice.reset();
}

PracticeSession& Splitwright::Practice() {
    if (!practice) {
        practice = std::make_unique<PracticeSession>(this);
    }
    return *practice;
}

void Splitwright::RegisterEventHooks() {
    // The handlers hold this plugin object without owning it: the host drops them when it
    // unloads the plugin, before it releases the object.
    gameWrapper->RegisterDrawable([this](CanvasWrapper canvas) {
        CanvasWrapper frameCanvas = canvas;
        for (auto& [title, component] : components) {
            component->RenderCanvas(frameCanvas);
        }
    });
    gameWrapper->HookEventWithCaller<CarWrapper>(
        splitwright::events::kSetVehicleInput,
        [this](CarWrapper car, void* params, std::string eventName) {
            // Set before the fan-out, because components ask ReportingCar() and Clock() while they
            // handle this event.
            reportingCar = car.memory_address;
            clock->OnCarReport(reportingCar);
            FanOut(eventName, false, params);
        });
    // SetVehicleInput therefore reaches the components twice per report: first with isPost false
    // and its params, then with isPost true. Post events carry null params, so a component must
    // check isPost before it reads them.
    for (const char* eventName : splitwright::events::kPostHooks) {
        gameWrapper->HookEventPost(eventName,
                                   [this](std::string name) { FanOut(name, true, nullptr); });
    }
}

void Splitwright::FanOut(const std::string& eventName, bool isPost, void* params) {
    if (isPost && eventName == splitwright::events::kSoccarInitGame) {
        clock->Restart();
    }
    for (auto& [title, component] : components) {
        component->OnEvent(eventName, isPost, params);
    }
}

void Splitwright::SendNetcodeMessage(std::string message) {
    if (netcode) {
        netcode->SendNewMessage(message);
    }
}

void Splitwright::OnNetcodeMessage(const std::string& content, PriWrapper sender) {
    // A word is acted on only when both the sender and the local player are known. Without a local
    // car it is dropped, not kept for later. Equal player IDs mean the local player's own message,
    // which must not drive the timer a second time.
    if (sender.IsNull()) {
        return;
    }
    CarWrapper localCar = gameWrapper->GetLocalCar();
    if (localCar.IsNull()) {
        return;
    }
    PriWrapper localPlayer = localCar.GetPRI();
    if (localPlayer.IsNull() || sender.GetPlayerID() == localPlayer.GetPlayerID()) {
        return;
    }
    for (const auto& relay : kRelayCommands) {
        // The match is exact and case-sensitive, so "Split" runs speedrun_livesplit_split while
        // "split" does nothing.
        if (content == relay.word) {
            cvarManager->executeCommand(relay.command, true);
            return;
        }
    }
}

void Splitwright::MirrorCvar(const std::string& mirrorName, const std::string& sourceName) {
    // The source variable must be registered before this call, as its current text becomes the
    // mirror's starting value.
    CVarWrapper source = cvarManager->getCvar(sourceName);
    CVarWrapper mirror = cvarManager->registerCvar(mirrorName, source.getStringValue(), "", true,
                                                   false, 0.0f, false, 0.0f, true);
    // The host drops these handlers when it unloads the plugin, before the plugin object goes.
    mirror.addOnValueChanged([this, sourceName](std::string, CVarWrapper changed) {
        // Looked up by name on each change, so a variable that is gone by then is skipped. If the
        // mirror goes from "1" to "2", this sets the source to "2"; the source's handler then
        // finds both texts equal and stops.
        CVarWrapper other = cvarManager->getCvar(sourceName);
        if (!other.IsNull() && other.getStringValue() != changed.getStringValue()) {
            other.setValue(changed.getStringValue());
        }
    });
    source.addOnValueChanged([this, mirrorName](std::string, CVarWrapper changed) {
        CVarWrapper other = cvarManager->getCvar(mirrorName);
        if (!other.IsNull() && other.getStringValue() != changed.getStringValue()) {
            other.setValue(changed.getStringValue());
        }
    });
}

void Splitwright::RenderSettings() {
    UseHostContext();
    ImGui::Text("%s (version %s)", splitwright::kDisplayName, splitwright::kVersion);
    ImGui::Spacing();
    // Dear ImGui wants EndTabBar only after a BeginTabBar that returned true, hence the early
    // return. The same holds for tab items, and since BeginTabItem is true just for the selected
    // tab, only that component's Render runs.
    if (!ImGui::BeginTabBar("MainTabBar")) {
        return;
    }
    for (auto& [title, component] : components) {
        if (ImGui::BeginTabItem(title.c_str())) {
            VerticalGap();
            component->Render();
            VerticalGap();
            ImGui::EndTabItem();
        }
    }
    ImGui::EndTabBar();
}
