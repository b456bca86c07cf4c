//! One map of the catalogue: its reset and checkpoint actions, commands and panel, and the
//! map's auto splitter.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "autosplitters/AutoSplitterComponent.h"
#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"

class KismetVariableManager;
class MapActions;

// Commands and events arrive on the game thread and act at once; the panel hands every
// action to the game thread. The fields never change after construction.
class MapToolsComponent : public PluginComponentBase {
  public:
    // Registers "speedrun_maptools_<key>_reset", "..._cp<N>" for N = 1..checkpointCount and,
    // with an auto splitter, "..._splits".
    MapToolsComponent(Splitwright* plugin, std::shared_ptr<AutoSplitterComponent> autoSplitter,
                      std::string title, std::string key, int32_t checkpointCount);

    void OnEvent(const std::string& eventName, bool isPost, void* params) override;
    // The title node with "Reset Map", the checkpoint grid and the auto splitter's panel.
    void Render() override;
    void RenderCanvas(CanvasWrapper& canvas) override;

    virtual void RegisterResetCommand();
    virtual void RegisterCheckpointCommands();
    virtual void RenderResetMap();
    virtual void RenderCheckpoints();
    virtual void RenderAutoSplitter();
    // The map's own reset procedure.
    virtual void ResetMap() = 0;
    // Puts the player at the start of section checkpoint (1..checkpointCount).
    virtual void LoadCheckpoint(int checkpoint) = 0;
    // The segment of the map's run that checkpoint begins: the checkpoint's own number, unless
    // the map's checkpoints and splits are counted differently.
    virtual int32_t SegmentOfCheckpoint(int checkpoint) const;
    // LoadCheckpoint, then the enabled splitter reads the level script afresh: a checkpoint
    // never moves LiveSplit. While practising, the practice attempt begins at the segment the
    // checkpoint begins. What the commands and buttons call.
    void UseCheckpoint(int checkpoint);
    // Game thread: writes the auto splitter's segments as a LiveSplit splits file under the
    // host's folder (never over one the runner changed), and says where in the console and on
    // the panel.
    void SaveLiveSplitSplits();

    MapActions* const actions;
    KismetVariableManager* const kismet;
    const std::shared_ptr<AutoSplitterComponent> autoSplitter;
    const std::string title;
    const std::string key;
    const int32_t checkpointCount;

  private:
    // The auto splitter hears of the reset first, then the map resets.
    void ResetWithAutoSplitter();
    void RegisterSplitsCommand();
    // The button, and what the last save said.
    void RenderSaveSplits();

    // Written on the game thread, shown by the overlay.
    mutable std::mutex splitsMessageMutex;
    std::string splitsMessage;
    bool splitsSaveFailed = false;

    Lifetime lifetime;
};
