/*
 * Captures the car and the ball into numbered slots, puts them back into the game and draws the
 * tab that manages them. Console commands call SaveState and LoadState directly; the buttons only
 * queue the same calls, with the slot number selected at the click. Edits in the tab change the
 * slot's record at once and queue just the file write, so the game sees them at the next load.
 * stateMutex is not recursive: Store and RenderSlotRow expect it held, while SaveState, LoadState
 * and SelectSlot take it themselves.
 */
#include "SaveStatesComponent.h"

#include <imgui.h>

#include "Splitwright.h"
#include "components/PanelHelpers.h"
#include "components/StateEditors.h"
#include "maptools/MapToolsComponent.h"
#include "practice/PracticeSession.h"
#include "practice/PracticeTime.h"

namespace {

constexpr unsigned char kPermission = 36;
const ImVec4 kSelected(0.26f, 0.59f, 0.98f, 1.0f);

}  // namespace

SaveStatesComponent::SaveStatesComponent(Splitwright* plugin)
    : PluginComponentBase(plugin),
      store(SlotsStore::FileIn(plugin->gameWrapper->GetKordanePath()),
            [console = plugin->cvarManager](const std::string& line) { console->log(line); }) {
    // Loaded before the commands are registered, so none of them can meet, or save over, slots
    // that are not read yet. No lock is needed while nothing else can reach the component.
    slots = store.Load();
    plugin->cvarManager->registerNotifier(
        "speedrun_savestate_save", lifetime.guard([this](std::vector<std::string> arguments) {
            if (const auto slot = SlotOf(arguments, false)) {
                SaveState(*slot);
            }
        }),
        "", kPermission);
    plugin->cvarManager->registerNotifier(
        "speedrun_savestate_load", lifetime.guard([this](std::vector<std::string> arguments) {
            if (const auto slot = SlotOf(arguments, false)) {
                LoadState(*slot);
            }
        }),
        "", kPermission);
    plugin->cvarManager->registerNotifier(
        "speedrun_savestate_slot", lifetime.guard([this](std::vector<std::string> arguments) {
            if (const auto slot = SlotOf(arguments, true)) {
                SelectSlot(*slot);
            }
        }),
        "Selects the save slot (1 to 9) that the save and load commands use", kPermission);
}

// The first argument is the command's own name, so "speedrun_savestate_save 3" has two entries and
// gives 3. Without a number, numberRequired decides between a refusal and the selected slot.
std::optional<int> SaveStatesComponent::SlotOf(const std::vector<std::string>& arguments,
                                               bool numberRequired) {
    const std::string command = arguments.empty() ? "" : arguments.front();
    if (arguments.size() <= 1 && !numberRequired) {
        std::lock_guard lock(stateMutex);
        return selected;
    }
    // One character from 1 to 9 is compared directly, so "12", "03" and "x" are refused without
    // any parsing. The digits are written out here and have to change together with kSlots.
    if (arguments.size() == 2 && arguments[1].size() == 1 && arguments[1][0] >= '1' &&
        arguments[1][0] <= '9') {
        return arguments[1][0] - '0';
    }
    std::string given;
    for (size_t i = 1; i < arguments.size(); ++i) {
        given += (i == 1 ? "" : " ") + arguments[i];
    }
    plugin->cvarManager->log("Save states: " + command + " takes " +
                             (numberRequired ? "a slot number" : "at most one slot number") +
                             " from 1 to " + std::to_string(kSlots) +
                             (given.empty() ? "." : ", not \"" + given + "\"."));
    return std::nullopt;
}

void SaveStatesComponent::SelectSlot(int slot) {
    std::lock_guard lock(stateMutex);
    selected = slot;
}

void SaveStatesComponent::Store(int changed) {
    store.Save(slots, changed);
}

void SaveStatesComponent::SaveState(int slot) {
    if (!plugin->gameWrapper->IsInFreeplay()) {
        return;
    }
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (server.IsNull()) {
        return;
    }
    SaveSlot saved;
    // The game is read before the lock is taken, so the overlay waits only while the slot is
    // replaced and the file written.
    saved.state = GameState::Capture(server);
    saved.savedAt = practice::UtcNowText();
    if (const MapToolsComponent* map = plugin->Practice().ChosenMap()) {
        saved.mapKey = map->key;
        saved.mapTitle = map->title;
        // A slot saved while the map's run or practice attempt is in a segment begins that
        // segment when it is loaded while practising.
        if (const auto& splitter = map->autoSplitter; splitter && splitter->isEnabled) {
            const int32_t segment = splitter->segment;
            // With five splits, 1 to 5 are recorded; 0 or 6 leaves the slot's segment at its
            // default.
            if (segment >= 1 && segment <= splitter->GetSplitCount()) {
                saved.segment = segment;
            }
        }
    }
    std::lock_guard lock(stateMutex);
    slots[slot - 1] = std::move(saved);
    Store(slot);
}

void SaveStatesComponent::LoadState(int slot) {
    SaveSlot loaded;
    {
        std::lock_guard lock(stateMutex);
        if (!slots[slot - 1]) {
            return;
        }
        // A copy, so that the lock is released before the game and the practice session are
        // called: a call back into LoadState with the lock still held would block on it.
        loaded = *slots[slot - 1];
    }
    if (!plugin->gameWrapper->IsInFreeplay()) {
        return;
    }
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (server.IsNull()) {
        return;
    }
    loaded.state.Apply(server);
    // The callback carries the slot's number and not this copy, so calling it loads whatever the
    // slot holds by then, later edits included.
    plugin->Practice().OnSlotLoaded(slot, loaded,
                                    lifetime.guard([this, slot] { LoadState(slot); }));
}

void SaveStatesComponent::RenderSlotRow() {
    ImGui::PushID("Slots");
    for (int number = 1; number <= kSlots; ++number) {
        const bool filled = slots[number - 1].has_value();
        // Taken before the button, whose click changes selected: testing selected again at the pop
        // would unbalance the colour stack. A newly clicked button therefore takes the colour one
        // frame later.
        const bool isSelected = number == selected;
        if (number > 1) {
            ImGui::SameLine();
        }
        ImGui::PushStyleColor(ImGuiCol_Text, filled
                                                 ? ImGui::GetStyleColorVec4(ImGuiCol_Text)
                                                 : ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
        if (isSelected) {
            ImGui::PushStyleColor(ImGuiCol_Button, kSelected);
        }
        const std::string label = std::to_string(number);
        if (ImGui::Button(label.c_str(), ButtonSize(label.c_str(), ImVec2(28, 0)))) {
            // Only the overlay and the commands' game-thread reads use the selection, under
            // the lock held here.
            selected = number;
        }
        if (isSelected) {
            ImGui::PopStyleColor();
        }
        ImGui::PopStyleColor();
        // Asks about the last item drawn, which is the button, so no other widget may come between
        // them.
        if (ImGui::IsItemHovered()) {
            ImGui::SetTooltip(filled ? "Slot %d (filled)" : "Slot %d (empty)", number);
        }
    }
    ImGui::PopID();
    // Only filled slots get a line, such as "Slot 3: no map chosen"; the segment and the time are
    // added where the slot has them.
    for (int number = 1; number <= kSlots; ++number) {
        const auto& slot = slots[number - 1];
        if (!slot) {
            continue;
        }
        std::string line = "Slot " + std::to_string(number) + ": " +
                           (slot->mapTitle.empty() ? "no map chosen" : slot->mapTitle);
        if (slot->segment > 0) {
            line += ", segment " + std::to_string(slot->segment);
        }
        if (!slot->savedAt.empty()) {
            line += ", saved " + slot->savedAt + " UTC";
        }
        if (number == selected) {
            ImGui::TextColored(kSelected, "%s", line.c_str());
        } else {
            // Unformatted, since a percent sign in a map's title would otherwise be taken as a
            // format.
            ImGui::TextUnformatted(line.c_str());
        }
    }
}

void SaveStatesComponent::Render() {
    const bool inFreeplay = plugin->gameWrapper->IsInFreeplay();
    std::lock_guard lock(stateMutex);
    RenderSlotRow();
    VerticalGap();
    BeginDisabled(!inFreeplay);
    if (ImGui::Button("Save State")) {
        // The slot number is copied now, so a new selection made before the action runs does not
        // redirect it. SaveState takes stateMutex, which is held here, so it has to run from the
        // queue and not inside this call.
        plugin->gameWrapper->Execute(
            lifetime.guard([this, slot = selected](GameWrapper*) { SaveState(slot); }));
    }
    ImGui::SameLine();
    // Looked up after the row is drawn, so a click there already counts in this frame.
    auto& slot = slots[selected - 1];
    // False outside free play, where the outer BeginDisabled already applies; both together would
    // dim the button and the editors twice.
    const bool nothingSaved = inFreeplay && !slot;
    BeginDisabled(nothingSaved);
    if (ImGui::Button("Load State")) {
        plugin->gameWrapper->Execute(
            lifetime.guard([this, slot = selected](GameWrapper*) { LoadState(slot); }));
    }
    SectionSeparator();
    // An empty slot shows zeros that go nowhere: its editors are greyed out.
    GameState empty;
    GameState& edited = slot ? slot->state : empty;
    const bool carEdited = RenderCarStateEditor(edited.car);
    const bool ballEdited = RenderBallStateEditor(edited.ball);
    if (slot && (carEdited || ballEdited)) {
        // The edit is already in the slot and only the file lags behind. The action writes the
        // slots as they are when it runs, so edits made in the meantime go along.
        plugin->gameWrapper->Execute(lifetime.guard([this, number = selected](GameWrapper*) {
            std::lock_guard lock(stateMutex);
            Store(number);
        }));
    }
    // Closed with the conditions saved above, not asked anew, so that leaving free play in the
    // middle of a frame cannot unbalance ImGui's stacks.
    EndDisabled(nothingSaved);
    EndDisabled(!inFreeplay);
}
