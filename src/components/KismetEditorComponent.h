//! The "Kismet Editor" tab: the map's kismet variables in a table, and speedrun_kismet_list.
#pragma once

#include <atomic>

#include "components/KismetTrace.h"
#include "components/KismetVariable.h"
#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"
#include "components/RecentlyDrawn.h"

class KismetVariableManager;

class KismetEditorComponent : public PluginComponentBase {
  public:
    // Registers speedrun_kismet_list and speedrun_kismet_trace [on|off] (no word: toggles),
    // and itself as a reader of the store while the tab is drawn or the trace is on.
    explicit KismetEditorComponent(Splitwright* plugin);
    ~KismetEditorComponent() override;

    // Passes every event to the store: the only path by which it is refreshed. While the trace
    // is on, each car input report then logs what changed, with the game time.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;
    // Name, value editor and type of every variable (the rows in view); bool, int and float
    // are editable, and each committed edit is written on the game thread. Values the store
    // still owes are not shown: the game thread is asked for them, and the next frame has them.
    void Render() override;

  private:
    void RenderRow(KismetVariable& variable);
    void SwitchTrace(const std::vector<std::string>& words);

    KismetVariableManager* store;
    KismetTrace trace;
    RecentlyDrawn drawn;
    // A read is asked of the game thread and not yet made; one at a time.
    std::atomic<bool> readAsked{false};
    int storeReader;
    Lifetime lifetime;
};
