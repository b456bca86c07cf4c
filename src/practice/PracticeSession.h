//! Practice mode: the chosen map's own auto splitter times segments in the game's ticks
//! instead of driving LiveSplit, with bests, deltas, a ghost of the best and a CSV file a map.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "components/Lifetime.h"
#include "practice/GhostPicture.h"
#include "practice/PracticeCsvFiles.h"
#include "practice/PracticePanel.h"
#include "practice/PracticeView.h"
#include "practice/SegmentRecords.h"

class AutoSplitterComponent;
class MapToolsComponent;
class Splitwright;
struct SaveSlot;

namespace practice {

// The attempt being driven. Game thread only.
struct Attempt {
    PracticedSegment running;
    GhostPath path;
    int64_t lastRecorded = -1;
};

// The fastest attempt of a segment in this session, with its path.
struct Best {
    int64_t ticks = 0;
    std::shared_ptr<const GhostPath> path;
};

}  // namespace practice

// Belongs to the plugin object, which makes it before its components and destroys it after
// them. Everything but Render*, Ghost and IsOn runs on the game thread. The overlay reads what
// the game thread publishes under `mutex` (the view, the records, the best paths); the path
// being driven is the game thread's alone. While practice is off nothing of this runs on a
// tick: a splitter asks IsOn before it calls anything here.
class PracticeSession {
  public:
    static constexpr const char* kCvar = "speedrun_practice";
    // Ten minutes of ticks: a segment left running stops adding to its path there.
    static constexpr size_t kMostPathPoints = 72000;

    // Registers speedrun_practice (saved, 0 or 1) and speedrun_practice_again, and reads the
    // times of data/splitwright/practice under the host's folder.
    explicit PracticeSession(Splitwright* plugin);
    ~PracticeSession();
    PracticeSession(const PracticeSession&) = delete;
    PracticeSession& operator=(const PracticeSession&) = delete;

    // Any thread.
    bool IsOn() const { return on; }

    // The Map Tools tab says which map is chosen; the query returns null when none is, and is
    // cleared (given an empty function) before the tab goes.
    void SetChosenMap(std::function<MapToolsComponent*()> query);
    MapToolsComponent* ChosenMap() const;

    // The decisions of the enabled splitter while practice is on: the start rule begins an
    // attempt at segment 1, a split closes the running segment and begins the next, a reset
    // ends the attempt.
    void OnStart(AutoSplitterComponent& splitter);
    void OnSplit(AutoSplitterComponent& splitter, int32_t closedSegment);
    void OnReset(AutoSplitterComponent& splitter);
    // Each input report to the enabled splitter while practice is on: one point of the path a
    // tick, while an attempt runs.
    void OnInputReport();

    // The runner loaded a checkpoint of the map, or a slot. While practice is on and the
    // chosen map's splitter is enabled, an attempt begins at the segment it starts; `again`
    // loads it again for speedrun_practice_again (it must do nothing once its owner is gone).
    void OnCheckpoint(MapToolsComponent& map, int checkpoint, std::function<void()> again);
    void OnSlotLoaded(int number, const SaveSlot& slot, std::function<void()> again);
    // Loads what the last attempt began from, which begins a new attempt.
    void Again();

    // Overlay: the "Practice" checkbox, and the panel of the splitter's map while practising.
    void RenderSwitch();
    void RenderPanel(const AutoSplitterComponent& splitter);
    // What the Map View of the map draws while practice is on; none while it is off.
    std::optional<GhostPicture> Ghost(const std::string& key) const;

  private:
    using Attempt = practice::Attempt;
    using Best = practice::Best;

    void SetOn(bool value);
    void Begin(AutoSplitterComponent& splitter, int32_t segment, std::string origin,
               std::function<void()> again);
    void End();
    // The attempt's part of the view, under the lock.
    void PublishAttempt();
    std::optional<ViewPoint> CarPlace() const;
    void Log(const std::string& line) const;

    Splitwright* const plugin;
    std::atomic<bool> on{false};
    std::function<MapToolsComponent*()> chosenMap;
    PracticeCsvFiles files;

    // Game thread.
    std::optional<Attempt> attempt;
    std::function<void()> again;

    // Guarded by mutex: written by the game thread, read by the overlay.
    mutable std::mutex mutex;
    PracticeView view;
    std::map<std::string, SegmentRecords> records;
    std::map<std::string, std::map<int32_t, Best>> bests;

    // Overlay only.
    PracticePanel panel;

    Lifetime lifetime;
};
