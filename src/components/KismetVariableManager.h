//! The shared store of the current map's kismet variables: typed reads and writes by name.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "components/KismetVariable.h"
#include "host/GameWrapper.h"
#include "host/SequenceVariableWrapper.h"

class Splitwright;

// Belongs to the library and survives onUnload/onLoad. Refresh, Write and the typed
// accessors run on the game thread; GetVariables may be called from the overlay. The list
// is only read and replaced under the store's mutex; callers work on copies.
class KismetVariableManager {
  public:
    // The library's store; the first request creates it for this plugin.
    static KismetVariableManager& Get(Splitwright* plugin);

    // The store outlives the plugin object that first asked for it, so it keeps its own
    // reference to the game wrapper.
    explicit KismetVariableManager(std::shared_ptr<GameWrapper> game);

    // Post reports only: SetVehicleInput refreshes now, Soccar InitGame one second later,
    // Soccar Destroyed empties the list.
    void OnEvent(const std::string& eventName, bool isPost);
    // Re-reads every variable of the main sequence (none without one).
    void Refresh();

    std::vector<KismetVariable> GetVariables() const;
    // The first variable of that exact name, or an Unknown one with default values.
    KismetVariable Find(const std::string& name) const;
    // Each reads its own field whatever the variable's type: a missing name reads false, 0,
    // 0.0 or the empty text.
    bool GetBool(const std::string& name) const;
    int32_t GetInt(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    std::string GetString(const std::string& name) const;

    // Each writes a value of its kind to the game's variable of that name, when the game's
    // variable is of that kind, whatever the cache holds (it may not have been read yet, or
    // be of another kind by now). The cache shows the new value only after the next refresh.
    void SetBool(const std::string& name, bool value);
    void SetInt(const std::string& name, int32_t value);
    void SetFloat(const std::string& name, float value);
    void SetString(const std::string& name, const std::string& value);
    // Writes the field of variable.type into the game when the game's variable has that kind
    // now; Vector, ObjectList, Actor and Unknown are never written, nor names the game does
    // not have.
    void Write(const KismetVariable& variable);

    static std::string TypeName(const KismetVariable& variable);
    static std::string ValueText(const KismetVariable& variable);
    static KismetVariable FromWrapper(const SequenceVariableWrapper& wrapper);

  private:
    std::shared_ptr<GameWrapper> game;
    mutable std::mutex mutex;
    std::vector<KismetVariable> variables;
};
