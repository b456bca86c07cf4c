/*
 * Gives one map its console commands, its panel and its link to an optional auto splitter, and
 * leaves the actual reset and checkpoint moves to the derived class. A command calls the shared
 * procedures directly, while a button queues the same procedure through the game wrapper, so both
 * ways have the same effect. Saving splits leaves a message behind a mutex, which the panel copies
 * each time it draws. Every callback handed out is wrapped by the lifetime guard.
 */
#include "MapToolsComponent.h"

#include <imgui.h>

#include <cfloat>
#include <cstdio>

#include "Splitwright.h"
#include "components/KismetVariableManager.h"
#include "components/PanelHelpers.h"
#include "maptools/MapActions.h"
#include "maptools/SplitsFileSave.h"
#include "maptools/SplitsFileText.h"
#include "practice/PracticeSession.h"

namespace {

constexpr unsigned char kPermission = 32;

}  // namespace

// The register calls run this class's own versions, even of the virtual ones, because the derived
// part does not exist yet during this constructor. The handlers reach the derived ResetMap and
// LoadCheckpoint only later, when a command is used.
MapToolsComponent::MapToolsComponent(Splitwright* plugin,
                                     std::shared_ptr<AutoSplitterComponent> autoSplitter,
                                     std::string title, std::string key, int32_t checkpointCount)
    : PluginComponentBase(plugin),
      actions(&MapActions::Get(plugin)),
      kismet(&KismetVariableManager::Get(plugin)),
      autoSplitter(std::move(autoSplitter)),
      title(std::move(title)),
      key(std::move(key)),
      checkpointCount(checkpointCount) {
    // The parameter of the same name has been moved from by now, so this-> is needed to reach the
    // member; the same holds for title and key.
    if (this->autoSplitter) {
        this->autoSplitter->mapTitle = this->title;
        this->autoSplitter->mapKey = this->key;
    }
    RegisterResetCommand();
    RegisterCheckpointCommands();
    RegisterSplitsCommand();
}

void MapToolsComponent::UseCheckpoint(int checkpoint) {
    LoadCheckpoint(checkpoint);
    // A checkpoint is practice: what it changes in the level script must not count as the
    // run's progress, so the splitter takes the new values as its starting point.
    if (autoSplitter && autoSplitter->isEnabled) {
        // Refresh comes before OnEnable, so that the splitter starts from the values the
        // checkpoint has just written and not from those read earlier.
        kismet->Refresh();
        autoSplitter->OnEnable();
    }
    // The practice session also receives a callback that runs this whole method again with the
    // same number, so that a repeat includes the splitter's fresh start as well as the move.
    plugin->Practice().OnCheckpoint(
        *this, checkpoint, lifetime.guard([this, checkpoint] { UseCheckpoint(checkpoint); }));
}

int32_t MapToolsComponent::SegmentOfCheckpoint(int checkpoint) const {
    return checkpoint;
}

// The reset command and the Reset Map button both end here, so neither resets the map without
// telling the splitter.
void MapToolsComponent::ResetWithAutoSplitter() {
    if (autoSplitter) {
        autoSplitter->OnMapReset();
    }
    ResetMap();
}

// The commands outlive this component (nothing unregisters them when the plugin unloads), so
// they reach it only while it exists.
void MapToolsComponent::RegisterResetCommand() {
    plugin->cvarManager->registerNotifier(
        "speedrun_maptools_" + key + "_reset",
        lifetime.guard([this](std::vector<std::string>) { ResetWithAutoSplitter(); }), "",
        kPermission);
}

void MapToolsComponent::RegisterCheckpointCommands() {
    // The numbers are not padded: a map with key "k" and 2 checkpoints gets
    // "speedrun_maptools_k_cp1" and "speedrun_maptools_k_cp2". A count of 0 registers nothing.
    for (int32_t checkpoint = 1; checkpoint <= checkpointCount; ++checkpoint) {
        plugin->cvarManager->registerNotifier(
            "speedrun_maptools_" + key + "_cp" + std::to_string(checkpoint),
            lifetime.guard(
                [this, checkpoint](std::vector<std::string>) { UseCheckpoint(checkpoint); }),
            "", kPermission);
    }
}

void MapToolsComponent::RegisterSplitsCommand() {
    if (!autoSplitter) {
        return;
    }
    plugin->cvarManager->registerNotifier(
        "speedrun_maptools_" + key + "_splits",
        lifetime.guard([this](std::vector<std::string>) { SaveLiveSplitSplits(); }),
        "Writes this map's splits as a LiveSplit splits file", kPermission);
}

void MapToolsComponent::SaveLiveSplitSplits() {
    if (!autoSplitter) {
        return;
    }
    const int32_t count = autoSplitter->GetSplitCount();
    std::vector<std::string> names;
    // Segments are numbered from 1, so names[0] holds the name of segment 1.
    for (int32_t segment = 1; segment <= count; ++segment) {
        names.push_back(autoSplitter->GetSegmentName(segment));
    }
    const auto saved = splitsfile::Save(splitsfile::FolderIn(plugin->gameWrapper->GetKordanePath()),
                                        key, splitsfile::Text(title, names));
    std::string message = splitsfile::Describe(saved, title, count);
    plugin->cvarManager->log("LiveSplit splits: " + message);
    // The lock is taken only now, after the file is written, so the panel never waits for the
    // disk. The text and the failure flag change together under it, so the panel cannot show one
    // save's text in another's colour.
    std::lock_guard lock(splitsMessageMutex);
    splitsMessage = std::move(message);
    splitsSaveFailed = saved.outcome == splitsfile::Saved::Outcome::Failed;
}

void MapToolsComponent::OnEvent(const std::string& eventName, bool isPost, void* params) {
    if (autoSplitter) {
        autoSplitter->OnEvent(eventName, isPost, params);
    }
}

void MapToolsComponent::RenderCanvas(CanvasWrapper& canvas) {
    if (autoSplitter) {
        autoSplitter->RenderCanvas(canvas);
    }
}

void MapToolsComponent::Render() {
    // A title is a runner's text: shown as written (Dear ImGui would hide what follows a "##"
    // of a label), and under the map's key, so that it names no other node of the tab (a map
    // titled "Auto Splitter" would otherwise open and close with its own Auto Splitter node).
    ImGui::PushID(key.c_str());
    if (ImGui::TreeNodeEx(title.c_str(), ImGuiTreeNodeFlags_DefaultOpen, "%s", title.c_str())) {
        RenderResetMap();
        ImGui::TreePop();
    }
    ImGui::PopID();
    SectionSeparator();
    // A map without checkpoints, or without a splitter below, shows no empty section and no extra
    // separator.
    if (checkpointCount > 0) {
        if (ImGui::TreeNodeEx("Checkpoints", ImGuiTreeNodeFlags_DefaultOpen)) {
            RenderCheckpoints();
            ImGui::TreePop();
        }
        SectionSeparator();
    }
    if (autoSplitter) {
        if (ImGui::TreeNodeEx("Auto Splitter", ImGuiTreeNodeFlags_DefaultOpen)) {
            RenderAutoSplitter();
            ImGui::TreePop();
        }
        SectionSeparator();
    }
}

void MapToolsComponent::RenderResetMap() {
    if (ImGui::Button("Reset Map")) {
        // The click is only queued here. The guard matters because a reload of the map files can
        // destroy this map before the queued call runs.
        plugin->gameWrapper->Execute(
            lifetime.guard([this](GameWrapper*) { ResetWithAutoSplitter(); }));
    }
}

void MapToolsComponent::RenderCheckpoints() {
    ImGui::BeginChild("Checkpoints", ImVec2(300, 100), true);
    ImGui::Columns(2, nullptr, true);
    for (int32_t checkpoint = 1; checkpoint <= checkpointCount; ++checkpoint) {
        // The longest label is 11 characters, a number of at most 10 digits and the terminator, 22
        // bytes in all. Checkpoint 3 reads "Checkpoint 03" here, although its command ends in
        // "_cp3".
        char label[32];
        std::snprintf(label, sizeof label, "Checkpoint %02d", checkpoint);
        // A width of -FLT_MIN makes Dear ImGui stretch the button to the right edge of its column.
        if (ImGui::Button(label, ImVec2(-FLT_MIN, 0))) {
            plugin->gameWrapper->Execute(
                lifetime.guard([this, checkpoint](GameWrapper*) { UseCheckpoint(checkpoint); }));
        }
        // Fills the grid row by row: 5 checkpoints give the rows 1 2, 3 4 and 5.
        ImGui::NextColumn();
    }
    // Ends the two-column layout before the child window that holds it is closed.
    ImGui::Columns(1);
    ImGui::EndChild();
}

void MapToolsComponent::RenderAutoSplitter() {
    if (autoSplitter) {
        autoSplitter->Render();
        RenderSaveSplits();
    }
}

void MapToolsComponent::RenderSaveSplits() {
    // Shown whether or not LiveSplit is connected: the file is what LiveSplit opens first.
    if (ImGui::Button("Save LiveSplit Splits")) {
        plugin->gameWrapper->Execute(
            lifetime.guard([this](GameWrapper*) { SaveLiveSplitSplits(); }));
    }
    std::string message;
    bool failed = false;
    {
        // Copies under the lock and draws after it, so a save on the game thread waits only for
        // the copy.
        std::lock_guard lock(splitsMessageMutex);
        message = splitsMessage;
        failed = splitsSaveFailed;
    }
    if (failed) {
        WrappedColoredText(ImVec4(1, 0.4f, 0.4f, 1), message.c_str());
    } else if (!message.empty()) {
        // The message contains the map's title, so it goes through "%s": a percent sign in it must
        // not be read as a format. Before the first save the message is empty and nothing is
        // drawn.
        ImGui::TextWrapped("%s", message.c_str());
        ImGui::TextWrapped("In LiveSplit: Open Splits, then Compare Against: Game Time.");
    }
}
