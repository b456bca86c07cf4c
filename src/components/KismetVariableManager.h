//! The shared store of the current map's kismet variables: typed reads and writes by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/KismetVariable.h"
#include "components/TickBoundary.h"
#include "host/GameWrapper.h"
#include "host/SequenceVariableWrapper.h"

class Splitwright;

// Belongs to the library and survives onUnload/onLoad. Everything runs on the game thread but
// LastRead and IsCurrent, which the overlay may call. The list is only read and replaced under
// the store's mutex; callers work on copies or single fields.
//
// A refresh costs a read of every variable through the host, so the store refreshes once
// per game tick, after the first car's input report, and not again after the other cars'
// (nothing changes the variables between the cars' reports but the plugin's own writes,
// which make the next report refresh again). Every reader thus sees the values it would see
// with a refresh after every report. In steady state a refresh allocates nothing of its own:
// the list is refilled in place.
//
// That read is the plugin's whole cost in a tick, and most ticks nobody looks: no splitter
// on, the window closed. So the store reads at a tick's first report only while a registered
// reader needs it (AddReader: an enabled auto splitter, the Kismet Editor's tab while drawn,
// the trace). While none does, the read is only owed: the first game-thread read of the
// store (typed accessors, Find, GetVariables) or write after it makes it, so a reader that
// arrives sees this tick's values, and no value it reads can come from after a write of ours.
class KismetVariableManager {
  public:
    // The library's store; the first request creates it for this plugin.
    static KismetVariableManager& Get(Splitwright* plugin);

    // The store outlives the plugin object that first asked for it, so it keeps its own
    // reference to the game wrapper.
    explicit KismetVariableManager(std::shared_ptr<GameWrapper> game);

    // Post reports only: SetVehicleInput refreshes (once per tick: car is the reporting car,
    // and a car reporting again begins a new tick; 0, an unknown car, refreshes every time),
    // Soccar InitGame one second later, the end of a match or tutorial empties the list.
    void OnEvent(const std::string& eventName, bool isPost, std::uintptr_t car = 0);
    // Re-reads every variable of the main sequence (none without one), whoever needs it.
    void Refresh();

    // A reader that looks at the store on every tick while needs() says so. needs is asked on
    // the game thread at the beginning of every tick and must stay callable until
    // RemoveReader(the returned id).
    int AddReader(std::function<bool()> needs);
    void RemoveReader(int id);
    // Makes the read that is owed, if one is.
    void Settle();
    // False while a read is owed: the list is not of this tick. Any thread.
    bool IsCurrent() const { return !owed; }
    // The list as last read, owed or not: for the overlay, which must not reach the game.
    // Any thread.
    std::vector<KismetVariable> LastRead() const;

    // The reads below make the owed read first.
    std::vector<KismetVariable> GetVariables();
    // The variable of that exact name, or an Unknown one with default values.
    KismetVariable Find(std::string_view name);
    // Each reads its own field whatever the variable's type: a missing name reads false, 0,
    // 0.0 or the empty text. Nothing but the field is copied.
    bool GetBool(std::string_view name);
    int32_t GetInt(std::string_view name);
    float GetFloat(std::string_view name);
    std::string GetString(std::string_view name);
    // The kind of the variable of that name, or nothing when the list has no such variable.
    std::optional<KismetVariableType> TypeOf(std::string_view name);

    // Each writes a value of its kind to the game's variable of that name, when the game's
    // variable is of that kind, whatever the cache holds (it may not have been read yet, or
    // be of another kind by now), and say whether they did. The cache shows the new value only
    // after the next refresh; a read owed from before the write is made first.
    WriteResult SetBool(const std::string& name, bool value);
    WriteResult SetInt(const std::string& name, int32_t value);
    WriteResult SetFloat(const std::string& name, float value);
    WriteResult SetString(const std::string& name, const std::string& value);
    // Writes the field of variable.type into the game when the game's variable has that kind
    // now; Vector, ObjectList, Actor and Unknown are never written, nor names the game does
    // not have.
    WriteResult Write(const KismetVariable& variable);

    static std::string TypeName(const KismetVariable& variable);
    // How a value is written: the list command's fixed form ("1.500000", "Vec(1.000000, …)",
    // text as it is), or the trace's, which reads as the live view ("1.5", "(1, 2, 3)", text
    // quoted so that a blank at its end or an empty text shows).
    struct ValueStyle {
        const char* floatFormat;
        const char* vectorOpening;
        bool quoteText;
        const char* unknown;
        const char* unregistered;  // a kind past the known ones
    };
    static constexpr ValueStyle kListStyle{"%f", "Vec(", false, "Unknown", "Type Not Registered"};
    static constexpr ValueStyle kTraceStyle{"%g", "(", true, "(unknown kind)", "(unknown kind)"};
    static std::string ValueText(const KismetVariable& variable,
                                 const ValueStyle& style = kListStyle);
    static KismetVariable FromWrapper(const SequenceVariableWrapper& wrapper);

  private:
    void RefreshOncePerTick(std::uintptr_t car);
    // True when any reader needs the store.
    bool ReadersNeedIt();
    // Reads now when a reader needs it, else owes the read.
    void ReadOrOwe();
    // Re-reads every variable of the main sequence.
    void ReadAll();
    // The variable of that name in the list, which the host's order keeps sorted by name;
    // null when there is none. Under the mutex.
    const KismetVariable* Lookup(std::string_view name) const;
    static void ReadInto(KismetVariable& variable, const std::string& name,
                         const SequenceVariableWrapper& wrapper);

    std::shared_ptr<GameWrapper> game;
    mutable std::mutex mutex;
    std::vector<KismetVariable> variables;

    // Game thread only. The list before the last refresh, refilled in place by the next one.
    std::vector<KismetVariable> spare;
    // Reset by every refresh outside a report and by every write, so that the next report
    // refreshes.
    TickBoundary tickBoundary;
    // Game thread only.
    std::vector<std::pair<int, std::function<bool()>>> readers;
    int nextReaderId = 0;
    // Set where a read was due that no reader needed; cleared by every read and by the end of
    // a match. Written on the game thread.
    std::atomic<bool> owed{false};
};
