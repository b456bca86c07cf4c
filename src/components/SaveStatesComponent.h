//! The "Save States" tab: nine slots for the car and the ball in free play, kept in
//! data/splitwright/savestates.txt across restarts.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"
#include "practice/SlotsFile.h"
#include "practice/SlotsStore.h"

// The commands and the queued actions run on the game thread; the overlay edits the selected
// slot in place. Both hold stateMutex while they touch the slots or the selection. The file is
// read at construction and written on the game thread whenever a slot changes.
class SaveStatesComponent : public PluginComponentBase {
  public:
    static constexpr int kSlots = slotsfile::kSlots;

    // Registers speedrun_savestate_save [N], speedrun_savestate_load [N] and
    // speedrun_savestate_slot N, and reads the slots' file.
    explicit SaveStatesComponent(Splitwright* plugin);

    void Render() override;

    // In free play only: the car and the ball into the slot (1 to 9), with the chosen map, the
    // time, and the segment of the map's enabled auto splitter.
    void SaveState(int slot);
    // In free play, when the slot is filled: the slot back into the game, car first. While
    // practising, a practice attempt begins at the slot's segment.
    void LoadState(int slot);
    // The slot the commands without a number and the buttons use.
    void SelectSlot(int slot);

    // Guarded by stateMutex. Slot N is slots[N - 1].
    slotsfile::Slots slots;
    int selected = 1;
    std::mutex stateMutex;

  private:
    // The slot a command names: its one argument, or the selected slot without one. Anything
    // else is said in the console, and the command does nothing.
    std::optional<int> SlotOf(const std::vector<std::string>& arguments, bool numberRequired);
    // Game thread, under stateMutex: writes the slots after slot changed.
    void Store(int changed);
    void RenderSlotRow();

    SlotsStore store;
    Lifetime lifetime;
};
