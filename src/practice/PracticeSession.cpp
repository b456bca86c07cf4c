/*
 * Follows the chosen map's splitter and turns its decisions into timed segments. OnStart,
 * OnCheckpoint and OnSlotLoaded lead to Begin, which opens an attempt; OnInputReport then grows
 * its path, and OnSplit turns the elapsed ticks into a record, perhaps a new ghost, a CSV row and
 * the next segment. The attempt itself stays on the game thread, and PublishAttempt copies what
 * RenderPanel and Ghost need into the view. The mutex is not recursive and End takes it, so End
 * must be called without it.
 */
#include "PracticeSession.h"

#include <imgui.h>

#include "Splitwright.h"
#include "autosplitters/AutoSplitterComponent.h"
#include "components/CvarValue.h"
#include "components/KismetVariableManager.h"
#include "maptools/MapToolsComponent.h"
#include "practice/PracticeCsv.h"
#include "practice/PracticeTime.h"
#include "practice/SaveSlot.h"

namespace {

constexpr unsigned char kPermission = 32;

}  // namespace

PracticeSession::PracticeSession(Splitwright* plugin)
    : plugin(plugin),
      files(PracticeCsvFiles::FolderIn(plugin->gameWrapper->GetKordanePath()),
            [console = plugin->cvarManager](const std::string& line) { console->log(line); }) {
    records = files.ReadAll();
    auto cvar = plugin->cvarManager->registerCvar(
        kCvar, "0", "Practice: time segments by the map's auto splitter, without LiveSplit", true,
        true, 0.0f, true, 1.0f);
    cvar.addOnValueChanged(lifetime.guard([this](std::string oldValue, CVarWrapper changed) {
        if (AcceptSwitchValue(*this->plugin->cvarManager, changed, oldValue, "Practice")) {
            SetOn(changed.getStringValue() == "1");
        }
    }));
    // Set directly, not through SetOn, so a switch saved as on takes effect at load without a
    // console line.
    on = cvar.getStringValue() == "1";
    plugin->cvarManager->registerNotifier(
        "speedrun_practice_again", lifetime.guard([this](std::vector<std::string>) { Again(); }),
        "Loads what the practice attempt began from, and begins a new attempt", kPermission);
}

PracticeSession::~PracticeSession() = default;

void PracticeSession::Log(const std::string& line) const {
    plugin->cvarManager->log(line);
}

void PracticeSession::SetOn(bool value) {
    if (value == on) {
        return;
    }
    on = value;
    if (value) {
        Log("Practice: on. The chosen map's auto splitter times segments here; LiveSplit and the "
            "other players hear nothing.");
        return;
    }
    // The reload function in again outlives the attempt, so speedrun_practice_again works once
    // practice is turned back on.
    End();
    Log("Practice: off. The auto splitters drive LiveSplit again.");
}

void PracticeSession::SetChosenMap(std::function<MapToolsComponent*()> query) {
    chosenMap = std::move(query);
}

MapToolsComponent* PracticeSession::ChosenMap() const {
    return chosenMap ? chosenMap() : nullptr;
}

std::optional<ViewPoint> PracticeSession::CarPlace() const {
    CarWrapper car = plugin->gameWrapper->GetLocalCar();
    if (car.IsNull()) {
        return std::nullopt;
    }
    const Vector at = car.GetLocation();
    return ViewPoint{at.X, at.Y};
}

void PracticeSession::Begin(AutoSplitterComponent& splitter, int32_t segment, std::string origin,
                            std::function<void()> loadAgain) {
    const int32_t splits = splitter.GetSplitCount();
    again = std::move(loadAgain);
    // With 10 splits, segments 1 to 10 can run; 0 or 11 stops the attempt instead. By then again
    // is already replaced, so the runner can still reload this place, and origin is updated to
    // match it.
    if (segment < 1 || segment > splits) {
        End();
        Log("Practice: " + origin + " begins no segment of " + splitter.mapTitle + " (it has " +
            std::to_string(splits) + " splits); no attempt runs.");
        std::lock_guard lock(mutex);
        view.origin = std::move(origin);
        return;
    }
    // The splitter must stand in the same segment as the attempt, because OnSplit ignores a split
    // of another one.
    splitter.segment = segment;
    attempt.emplace();
    attempt->running = {splitter.mapKey, splitter.mapTitle, splits, segment,
                        plugin->Clock().TotalTicks()};
    std::lock_guard lock(mutex);
    view.origin = std::move(origin);
    // Compared before PublishAttempt overwrites the key: a last time from another map must not
    // show in this map's panel.
    if (view.running.key != attempt->running.key) {
        view.lastSegment = 0;
    }
    PublishAttempt();
}

void PracticeSession::End() {
    attempt.reset();
    std::lock_guard lock(mutex);
    PublishAttempt();
}

void PracticeSession::PublishAttempt() {
    if (!attempt) {
        // The key and title stay, so RenderPanel still recognises the map and goes on showing its
        // last time.
        view.running.segment = 0;
        return;
    }
    view.running = attempt->running;
    view.startPlace = CarPlace();
}

void PracticeSession::OnStart(AutoSplitterComponent& splitter) {
    Begin(splitter, 1, "the map's start", lifetime.guard([this, key = splitter.mapKey] {
        // The map's reset puts the run back before its start; the start rule then begins
        // the new attempt.
        plugin->cvarManager->executeCommand("speedrun_maptools_" + key + "_reset", false);
    }));
}

void PracticeSession::OnReset(AutoSplitterComponent& splitter) {
    if (attempt && attempt->running.key == splitter.mapKey) {
        End();
    }
}

void PracticeSession::OnSplit(AutoSplitterComponent& splitter, int32_t closedSegment) {
    if (!attempt || attempt->running.key != splitter.mapKey ||
        attempt->running.segment != closedSegment) {
        return;
    }
    PracticedSegment& running = attempt->running;
    const int64_t now = plugin->Clock().TotalTicks();
    // A segment begun on tick 1000 and closed on tick 2142 took 1142 ticks, written as 9.517 s.
    const int64_t ticks = now - running.start;
    SegmentRecords::Comparison comparison;
    {
        // The record, the ghost and the view change under one lock, so the overlay sees them
        // together. Logging and the file write come after it, so drawing does not wait for the
        // disk.
        std::lock_guard lock(mutex);
        comparison = records[running.key].Add(closedSegment, ticks);
        Best& best = bests[running.key][closedSegment];
        // bests starts empty in each session, while records come from the files. With a saved best
        // of 1100 ticks, a first attempt of 1142 is no new best but still gives the ghost; an
        // equal time later keeps the older path.
        if (!best.path || ticks < best.ticks) {
            best = {ticks, std::make_shared<const GhostPath>(std::move(attempt->path))};
        }
        view.lastSegment = closedSegment;
        view.lastTicks = ticks;
        view.lastComparison = comparison;
    }
    Log("Practice: " + running.title + ", segment " + std::to_string(closedSegment) + ": " +
        practice::SecondsText(ticks) + " s (" + comparison.Text() + ")");
    files.Append(running.key, practicecsv::Row(practice::UtcNowText(), closedSegment, ticks,
                                               comparison.IsBest()));
    // running refers into attempt, so it must not be used after End.
    if (closedSegment >= running.splits) {
        End();
        return;
    }
    // The next segment begins on the tick that closed this one.
    running.segment = closedSegment + 1;
    running.start = now;
    attempt->path = {};
    // Marks the closing tick as recorded, so another report on it adds no point; the new path's
    // first point belongs to the next tick.
    attempt->lastRecorded = now;
    std::lock_guard lock(mutex);
    PublishAttempt();
}

void PracticeSession::OnInputReport() {
    if (!attempt) {
        return;
    }
    const int64_t now = plugin->Clock().TotalTicks();
    // Several reports can fall on one tick, but only the first adds a point. A full path stops
    // growing while the segment's time runs on.
    if (now == attempt->lastRecorded || attempt->path.size() >= kMostPathPoints) {
        return;
    }
    attempt->lastRecorded = now;
    // Point i must be the place i + 1 ticks in: a tick without a car keeps the last place.
    if (const auto place = CarPlace()) {
        attempt->path.push_back(*place);
    } else if (!attempt->path.empty()) {
        attempt->path.push_back(attempt->path.back());
    }
}

void PracticeSession::OnCheckpoint(MapToolsComponent& map, int checkpoint,
                                   std::function<void()> loadAgain) {
    if (!on || !map.autoSplitter) {
        return;
    }
    AutoSplitterComponent& splitter = *map.autoSplitter;
    if (!splitter.isEnabled) {
        Log("Practice: enable the auto splitter of " + map.title + " to time its segments.");
        return;
    }
    Begin(splitter, map.SegmentOfCheckpoint(checkpoint), "checkpoint " + std::to_string(checkpoint),
          std::move(loadAgain));
}

void PracticeSession::OnSlotLoaded(int number, const SaveSlot& slot,
                                   std::function<void()> loadAgain) {
    MapToolsComponent* map = on ? ChosenMap() : nullptr;
    if (!map || !map->autoSplitter) {
        return;
    }
    AutoSplitterComponent& splitter = *map->autoSplitter;
    if (!splitter.isEnabled) {
        Log("Practice: enable the auto splitter of " + map->title + " to time its segments.");
        return;
    }
    const std::string origin = "slot " + std::to_string(number);
    // No segment can be timed, but again is still set after End, so Again reloads this slot and
    // not an earlier place.
    if (slot.mapKey != map->key || slot.segment < 1) {
        End();
        again = std::move(loadAgain);
        Log("Practice: " + origin + " holds no segment of " + map->title +
            (slot.mapTitle.empty() ? "" : " (it was saved on " + slot.mapTitle + ")") +
            "; no attempt runs.");
        std::lock_guard lock(mutex);
        view.origin = origin;
        return;
    }
    // As after a checkpoint, the splitter takes the level script as it is now as its start.
    splitter.kismet->Refresh();
    // Comes before Begin, which writes the splitter's segment, so that the slot's segment is the
    // one that stands.
    splitter.OnEnable();
    Begin(splitter, slot.segment, origin, std::move(loadAgain));
}

void PracticeSession::Again() {
    if (!on) {
        Log("Practice: practice is off (" + std::string(kCvar) + " 1 turns it on).");
        return;
    }
    if (!again) {
        Log("Practice: there is nothing to practise again yet: load a checkpoint or a save slot, "
            "or start the run.");
        return;
    }
    // A copy: loading begins a new attempt, which replaces the function being run.
    const auto load = again;
    load();
}

void PracticeSession::RenderSwitch() {
    bool practising = on;
    if (ImGui::Checkbox("Practice", &practising)) {
        // The overlay only asks for the cvar to be set on the game thread; its change handler then
        // calls SetOn, and the box shows the new state once that has run.
        plugin->gameWrapper->Execute([console = plugin->cvarManager, practising](GameWrapper*) {
            console->getCvar(kCvar).setValue(practising ? "1" : "0");
        });
    }
    if (practising) {
        ImGui::SameLine();
        ImGui::TextDisabled("(LiveSplit hears nothing)");
    }
}

void PracticeSession::RenderPanel(const AutoSplitterComponent& splitter) {
    PracticeView shown;
    SegmentRecords::Segment running;
    SegmentRecords::Segment plotted;
    bool hasRunning = false;
    bool hasPlotted = false;
    {
        // The records are copied out because the game thread may add times to them once the lock
        // is released; panel.Render gets pointers to the copies.
        std::lock_guard lock(mutex);
        if (view.running.key == splitter.mapKey) {
            shown = view;
        } else {
            // Another map's attempt is not shown here: the panel gets this map's title and splits
            // with segment 0.
            shown.running = {splitter.mapKey, splitter.mapTitle, splitter.GetSplitCount()};
        }
        if (const auto found = records.find(shown.running.key); found != records.end()) {
            if (const auto* record = found->second.Find(shown.running.segment)) {
                running = *record;
                hasRunning = true;
            }
            if (const auto* record = found->second.Find(panel.PlottedSegment(shown))) {
                plotted = *record;
                hasPlotted = true;
            }
        }
    }
    if (panel.Render(shown, hasRunning ? &running : nullptr, hasPlotted ? &plotted : nullptr,
                     splitter, plugin->Clock().TotalTicks())) {
        plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) { Again(); }));
    }
}

std::optional<GhostPicture> PracticeSession::Ghost(const std::string& key) const {
    if (!on) {
        return std::nullopt;
    }
    GhostPicture picture;
    std::lock_guard lock(mutex);
    if (view.running.key != key || view.running.segment == 0) {
        return picture;
    }
    picture.start = view.startPlace;
    // With the segment begun on tick 2142 and the clock at 2262, elapsed is 120, which is point
    // 119 of the path.
    picture.elapsed = plugin->Clock().TotalTicks() - view.running.start;
    if (const auto map = bests.find(key); map != bests.end()) {
        if (const auto best = map->second.find(view.running.segment); best != map->second.end()) {
            picture.path = best->second.path;
        }
    }
    return picture;
}
