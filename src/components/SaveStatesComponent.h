//! The "Save States" tab: one slot for the car and the ball in free play.
#pragma once

#include <mutex>

#include "components/GameState.h"
#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"

// The commands and the queued actions run on the game thread; the overlay edits the slot in
// place. Both hold stateMutex while they touch it.
class SaveStatesComponent : public PluginComponentBase {
  public:
    // Registers speedrun_savestate_save and speedrun_savestate_load.
    explicit SaveStatesComponent(Splitwright* plugin);

    void Render() override;

    // In free play only: the car and the ball into the slot.
    void SaveState();
    // In free play, once something was saved: the slot back into the game, car first.
    void LoadState();

    // Guarded by stateMutex.
    bool hasState = false;
    GameState savedState;
    std::mutex stateMutex;

  private:
    Lifetime lifetime;
};
