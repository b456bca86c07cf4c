//! The "LiveSplit Controls" tab and the speedrun_livesplit_ console commands.
#pragma once

#include "components/PluginComponentBase.h"

class LiveSplitManager;

// The character of the "Connecting" spinner at a moment of Dear ImGui's clock: one of
// "|/-\\", advancing every 50 ms.
char SpinnerCharacter(double seconds);

class LiveSplitComponent : public PluginComponentBase {
  public:
    // Registers the ten console commands.
    explicit LiveSplitComponent(Splitwright* plugin);

    // The connection state, the status message and the controls of the current state; every
    // press is handed to the game thread.
    void Render() override;

  private:
    LiveSplitManager* manager;
};
