/*
 * Presents the shared store of level-script variables as an editable table, a console listing and
 * a change trace. Events reach the store first, and the trace then compares the refreshed list
 * with its previous one. The table draws a copy of the last reading; if a newer one is owed, it
 * queues a request and shows a waiting text, because reading belongs to the game thread. Edits go
 * back the same way, through a queued store write.
 */
#include "KismetEditorComponent.h"

#include <imgui.h>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "components/KismetVariableManager.h"

namespace {

// Without this flag each keystroke would queue a write: typing 120 would write 1, 12 and 120.
constexpr ImGuiInputTextFlags kEnterReturnsTrue = ImGuiInputTextFlags_EnterReturnsTrue;

// Draws the value's editor; true when the edit should be written.
bool ValueEditor(KismetVariable& variable) {
    // ImGui hides what follows ## but uses it as the widget's id, so the name keeps the rows
    // apart.
    const std::string id = "##" + variable.name;
    switch (variable.type) {
        case KismetVariableType::Bool:
            return ImGui::Checkbox(id.c_str(), &variable.boolValue);
        case KismetVariableType::Int:
            return ImGui::InputInt(id.c_str(), &variable.intValue, 1, 1, kEnterReturnsTrue);
        case KismetVariableType::Float:
            return ImGui::InputFloat(id.c_str(), &variable.floatValue, 1.0f, 1.0f, "%.3f",
                                     kEnterReturnsTrue);
        default:
            // The remaining kinds are shown as text and never report an edit.
            ImGui::AlignTextToFramePadding();
            ImGui::Text("%s", KismetVariableManager::ValueText(variable).c_str());
            return false;
    }
}

}  // namespace

// The reader's condition uses trace and drawn, so both must stay declared before storeReader:
// members are initialized in declaration order.
KismetEditorComponent::KismetEditorComponent(Splitwright* plugin)
    : PluginComponentBase(plugin),
      store(&KismetVariableManager::Get(plugin)),
      drawn(plugin->Clock()),
      storeReader(store->AddReader([this] { return trace.IsOn() || drawn.Recently(); })) {
    plugin->cvarManager->registerNotifier(
        "speedrun_kismet_list",
        [store = store, console = plugin->cvarManager](std::vector<std::string>) {
            // This handler captures the store and console instead of this, so it needs no guard.
            console->log("Listing all kismet variables:");
            for (const auto& variable : store->GetVariables()) {
                console->log(variable.name + ": " + KismetVariableManager::ValueText(variable));
            }
            console->log("All kismet variables have been listed.");
        },
        "", 0);
    plugin->cvarManager->registerNotifier(
        "speedrun_kismet_trace",
        lifetime.guard([this](std::vector<std::string> words) { SwitchTrace(words); }),
        "Logs every change of a kismet variable: speedrun_kismet_trace [on|off]", 0);
}

KismetEditorComponent::~KismetEditorComponent() {
    // The store outlives this component and would go on calling a condition that captures it.
    store->RemoveReader(storeReader);
}

void KismetEditorComponent::SwitchTrace(const std::vector<std::string>& words) {
    bool on = !trace.IsOn();
    // The first word is the command itself, so two words mean one argument. A usage error leaves
    // the trace as it was.
    if (words.size() > 2 || (words.size() == 2 && words[1] != "on" && words[1] != "off")) {
        plugin->cvarManager->log("Kismet trace: usage: speedrun_kismet_trace [on|off]");
        return;
    }
    if (words.size() == 2) {
        on = words[1] == "on";
    }
    if (on) {
        // GetVariables settles an owed reading first, so the trace starts from current values.
        // Saying "on" while it is already on takes a new starting point.
        trace.Start(store->GetVariables());
        plugin->cvarManager->log("Kismet trace on (" + plugin->Clock().Text() +
                                 "): every change of a kismet variable is logged.");
    } else {
        trace.Stop();
        plugin->cvarManager->log("Kismet trace off.");
    }
}

void KismetEditorComponent::OnEvent(const std::string& eventName, bool isPost, void*) {
    // Must come before the trace, which would otherwise compare the list from before this event.
    store->OnEvent(eventName, isPost, plugin->ReportingCar());
    // The two endings are included because the store has just emptied its list, which the trace
    // reports as the variables being gone.
    if (trace.IsOn() && isPost &&
        (eventName == splitwright::events::kSetVehicleInput ||
         eventName == splitwright::events::kSoccarDestroyed ||
         eventName == splitwright::events::kTutorialDestroyed)) {
        for (const auto& line : trace.Changes(store->GetVariables())) {
            plugin->cvarManager->log("[" + plugin->Clock().Text() + "] " + line);
        }
    }
}

void KismetEditorComponent::Render() {
    // Comes before the early return: it makes the store's reader condition true, so later reports
    // read at once instead of owing.
    drawn.Drawn();
    if (!store->IsCurrent()) {
        // Rows the game has changed since would be edited and written back as they were.
        ImGui::Text("Reading the map's kismet variables...");
        // exchange returns the old value, so of all the frames drawn while waiting the first alone
        // queues a read. The flag is cleared after Settle, so a later debt can be asked for again.
        if (!readAsked.exchange(true)) {
            plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) {
                store->Settle();
                readAsked = false;
            }));
        }
        return;
    }
    // A copy, so the widgets change this frame's rows and leave the store alone.
    auto variables = store->LastRead();
    if (variables.empty()) {
        ImGui::Text("No kismet variables were found for the current map.");
        return;
    }
    ImGui::Columns(3, "Kismet Variables", true);
    ImGui::Separator();
    for (const char* header : {"Name", "Value", "Type"}) {
        ImGui::Text("%s", header);
        ImGui::NextColumn();
    }
    ImGui::Separator();
    // Only the rows in view are drawn: a map with a thousand variables shows a screenful.
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(variables.size()));
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            RenderRow(variables[row]);
        }
    }
    ImGui::Columns(1, nullptr, true);
    ImGui::Separator();
}

void KismetEditorComponent::RenderRow(KismetVariable& variable) {
    ImGui::AlignTextToFramePadding();
    ImGui::Text("%s", variable.name.c_str());
    ImGui::NextColumn();
    if (ValueEditor(variable)) {
        // The row dies with this frame's list, so the action takes its own copy. If the variable
        // has vanished or changed kind by then, Write leaves the game untouched.
        plugin->gameWrapper->Execute(
            [store = store, edited = variable](GameWrapper*) { store->Write(edited); });
    }
    ImGui::NextColumn();
    ImGui::AlignTextToFramePadding();
    ImGui::Text("%s", KismetVariableManager::TypeName(variable).c_str());
    ImGui::NextColumn();
}
