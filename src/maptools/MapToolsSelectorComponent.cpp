/*
 * Keeps the list of maps the player can choose from, the built-in ones first and those read from
 * map files after them, and passes events and drawing on to them. Titles and keys are held in
 * lists parallel to the maps, and the choice is an index into all three. A reload plans the new
 * list while the old one stays in use, then swaps it in under the mutex that drawing also takes.
 * The game thread alone changes the list, so code on that thread reads it without the lock. Events
 * reach every map, but only the chosen one is drawn.
 */
#include "MapToolsSelectorComponent.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <set>

#include "Splitwright.h"
#include "components/PanelHelpers.h"
#include "mapfiles/CarPlace.h"
#include "mapfiles/MapFolder.h"
#include "maptools/FileMapToolsComponent.h"
#include "maptools/MapCatalogue.h"
#include "maptools/MapToolsSettings.h"
#include "maptools/SearchableCombo.h"
#include "practice/PracticeSession.h"

namespace {

constexpr unsigned char kPermission = 32;

// Null for a built-in map. Callers that use the result unchecked pass only maps from index
// catalogueSize on, which all come from files.
FileMapToolsComponent* AsFileMap(const std::unique_ptr<MapToolsComponent>& map) {
    return dynamic_cast<FileMapToolsComponent*>(map.get());
}

// The tab's own commands, registered after the first reading of the folder.
constexpr const char* kOwnCommands[] = {"speedrun_maptools_global_reset",
                                        "speedrun_maptools_reload_maps"};

// The commands a map of that key registers (a map file's always include "_splits").
std::vector<std::string> CommandsOf(const std::string& key, int32_t checkpoints) {
    // A key "k" with 2 checkpoints gives four names: "_reset", "_splits", "_cp1" and "_cp2", each
    // after "speedrun_maptools_k". These must stay the same names that MapToolsComponent
    // registers, or the clash check and the messages for gone commands would speak of the wrong
    // ones.
    std::vector<std::string> names = {"speedrun_maptools_" + key + "_reset",
                                      "speedrun_maptools_" + key + "_splits"};
    for (int32_t checkpoint = 1; checkpoint <= checkpoints; ++checkpoint) {
        names.push_back("speedrun_maptools_" + key + "_cp" + std::to_string(checkpoint));
    }
    return names;
}

std::string Where(const mapfile::MapFile& file, const mapfile::ParseError& error) {
    return error.line == 0 ? file.fileName : file.fileName + ":" + std::to_string(error.line);
}

}  // namespace

// The order matters. The built-in maps, catalogueSize and the parallel lists must be in place
// before ReloadMapFiles, which uses catalogueSize as the border between built-in and file maps and
// looks the choice up by key. The settings must exist before it too, so that the maps it creates
// are adopted.
MapToolsSelectorComponent::MapToolsSelectorComponent(Splitwright* plugin)
    : PluginComponentBase(plugin) {
    for (const auto& create : kMapCatalogue) {
        mapTools.push_back(create(plugin));
    }
    catalogueSize = mapTools.size();
    for (const auto& map : mapTools) {
        mapTitles.push_back(map->title);
        mapKeys.push_back(map->key);
    }
    settings = std::make_unique<MapToolsSettings>(plugin, *this);
    for (const auto& map : mapTools) {
        settings->Adopt(*map);
    }
    ReloadMapFiles();
    plugin->cvarManager->registerNotifier(
        "speedrun_maptools_global_reset", lifetime.guard([this](std::vector<std::string>) {
            // Copied once, so that the range check and the indexing see the same value even if the
            // chooser changes the choice in between.
            const int32_t chosen = selectedMap;
            if (chosen >= 0 && chosen < static_cast<int32_t>(mapTools.size())) {
                // Goes through the chosen map's own console command instead of calling the map, so
                // it does whatever that command does.
                this->plugin->cvarManager->executeCommand(
                    "speedrun_maptools_" + mapTools[chosen]->key + "_reset", true);
            }
        }),
        "", kPermission);
    plugin->cvarManager->registerNotifier(
        "speedrun_maptools_reload_maps",
        lifetime.guard([this](std::vector<std::string>) { ReloadMapFiles(); }),
        "Reads the map files again", kPermission);
    plugin->cvarManager->registerNotifier(
        "speedrun_maptools_where",
        lifetime.guard([this](std::vector<std::string>) { PrintCarPlace(); }),
        "Prints where the car is, as map-file lines", kPermission);
    // Asked on the game thread, which alone changes the list.
    plugin->Practice().SetChosenMap([this]() -> MapToolsComponent* {
        const int32_t chosen = selectedMap;
        return chosen >= 0 && chosen < static_cast<int32_t>(mapTools.size())
                   ? mapTools[chosen].get()
                   : nullptr;
    });
}

MapToolsSelectorComponent::~MapToolsSelectorComponent() {
    // The callback given to the practice session holds this object's address, so it has to be
    // taken back before the object goes.
    plugin->Practice().SetChosenMap({});
}

// Prints the readable place first, even when it is too far out for a map file; only the lines
// meant for pasting depend on that limit.
void MapToolsSelectorComponent::PrintCarPlace() const {
    const auto place = CarPlace::Of(plugin->gameWrapper->GetLocalCar());
    if (!place) {
        plugin->cvarManager->log("Car: there is no car, or its location is not a number.");
        return;
    }
    plugin->cvarManager->log("Car: " + place->Text());
    if (!place->FitsAMapFile()) {
        // Lines the parser would refuse are not offered for pasting.
        plugin->cvarManager->log(
            "Car: more than 10000000 from 0 on an axis: a map file cannot hold this place.");
        return;
    }
    // The condition and the action on lines of their own, ready to paste after "split segment
    // N " and "checkpoint N ".
    plugin->cvarManager->log(place->BoxCondition());
    plugin->cvarManager->log(place->CheckpointAction());
}

void MapToolsSelectorComponent::Log(const std::string& line) const {
    plugin->cvarManager->log("Map files: " + line);
}

// Works in three steps: decide for each file whether its map is new, kept or left out; swap the
// lists under the lock; then tell the settings and the console. A map is kept as the same object
// whenever possible, so its splitter and commands carry on undisturbed.
void MapToolsSelectorComponent::ReloadMapFiles() {
    const auto folder = mapfile::MapFolderIn(plugin->gameWrapper->GetKordanePath());
    const auto contents = mapfile::ReadMapFolder(folder);
    const auto& files = contents.files;

    // The list is planned first and changed only under the lock, below: until then the
    // overlay may still draw every old map.
    struct Planned {
        size_t oldIndex = 0;  // in mapTools, when fresh is null
        std::unique_ptr<MapToolsComponent> fresh;
        const MapToolsComponent& map(const MapToolsSelectorComponent& owner) const {
            return fresh ? *fresh : *owner.mapTools[oldIndex];
        }
    };
    std::vector<Planned> plan;
    // Marks the old file maps the plan already holds, so that none is planned twice.
    std::vector<bool> carried(mapTools.size(), false);
    // Finds an old file map that is not yet planned, but does not mark it: the caller may still
    // decide to replace it, and only keep claims it.
    const auto carry = [&](auto matches) -> std::optional<size_t> {
        for (size_t i = catalogueSize; i < mapTools.size(); ++i) {
            if (!carried[i] && matches(*AsFileMap(mapTools[i]))) {
                return i;
            }
        }
        return std::nullopt;
    };
    // Looks at the built-in maps first and then at what is planned so far. A built-in map
    // therefore always wins its key, and of two new files with the same key the one read first
    // wins.
    const auto keyOwner = [&](const std::string& key) -> const MapToolsComponent* {
        for (size_t i = 0; i < catalogueSize; ++i) {
            if (mapTools[i]->key == key) {
                return mapTools[i].get();
            }
        }
        for (const auto& planned : plan) {
            if (planned.map(*this).key == key) {
                return &planned.map(*this);
            }
        }
        return nullptr;
    };
    // The file map that holds the key from before, while its file still gives that key (or
    // fails and so keeps its map): a file dropped in since does not take the key from it,
    // whatever the order of the names.
    const auto holder = [&](const std::string& key) -> const FileMapToolsComponent* {
        for (size_t i = catalogueSize; i < mapTools.size(); ++i) {
            const auto* map = AsFileMap(mapTools[i]);
            if (map->key != key) {
                continue;
            }
            for (const auto& file : files) {
                if (file.fileName == map->fileName &&
                    (!file.result.map || file.result.map->key == key)) {
                    return map;
                }
            }
        }
        return nullptr;
    };
    const auto keep = [&](size_t index) {
        carried[index] = true;
        plan.push_back({index, nullptr});
    };
    // Shown under the chooser too: a runner who drops in a file may never open the console.
    std::vector<std::string> problems;
    const auto problem = [&](const std::string& line) {
        Log(line);
        problems.push_back(line);
    };
    int leftOut = 0;
    for (const auto& file : files) {
        if (!file.result.map) {
            ++leftOut;
            for (const auto& error : file.result.errors) {
                problem(Where(file, error) + ": " + error.message);
            }
            // A file that failed to parse gives no key, so its earlier map can be found only by
            // the file name.
            const auto before = carry(
                [&](const FileMapToolsComponent& map) { return map.fileName == file.fileName; });
            // The earlier map stays only while no built-in or already planned map has its key;
            // otherwise two maps would answer to the same commands.
            if (before && !keyOwner(mapTools[*before]->key)) {
                problem(file.fileName + " is left out; \"" + mapTools[*before]->title +
                        "\" stays as it was loaded before.");
                keep(*before);
            } else {
                problem(file.fileName + " is left out.");
            }
            continue;
        }
        const auto& map = *file.result.map;
        const MapToolsComponent* owner = keyOwner(map.key);
        const FileMapToolsComponent* held = holder(map.key);
        // Suppose b.cfg had the key before and a.cfg now gives it too. a.cfg comes first and finds
        // no owner in the plan, so the earlier holder b.cfg is named as the owner and a.cfg is
        // left out. If the holder is this very file, there is no conflict.
        if (!owner && held && held->fileName != file.fileName) {
            owner = held;
        }
        if (owner) {
            ++leftOut;
            const auto* ownerFile = dynamic_cast<const FileMapToolsComponent*>(owner);
            problem(file.fileName + ":" + std::to_string(map.keyLine) + ": key '" + map.key +
                    "' is already used by \"" + owner->title + "\"" +
                    (ownerFile ? " (" + ownerFile->KeyPlace() + ")" : "") +
                    "; the file is left out.");
            continue;
        }
        // Must come before the map is built below, because its constructor already registers the
        // commands.
        if (const std::string clash = TakenCommand(map); !clash.empty()) {
            ++leftOut;
            problem(file.fileName + ": key '" + map.key + "' would make the command " + clash +
                    "; the file is left out.");
            continue;
        }
        // Matched by key and not by file name, so a renamed file with the same source keeps its
        // map object.
        const auto same =
            carry([&](const FileMapToolsComponent& existing) { return existing.key == map.key; });
        if (same && AsFileMap(mapTools[*same])->source == file.source) {
            keep(*same);
            continue;
        }
        // Replacing the map would destroy a splitter in use, so the old rules stay until the
        // runner switches it off and reloads.
        if (same && mapTools[*same]->autoSplitter->isEnabled) {
            problem(
                file.fileName + ": \"" + mapTools[*same]->title +
                "\" keeps its running auto splitter; disable it and reload to use the changes.");
            keep(*same);
            continue;
        }
        // The 0 is only a filler: oldIndex is not read when fresh is set. The old map with this
        // key, if there is one, stays unmarked and is retired in the swap.
        plan.push_back({0, std::make_unique<FileMapToolsComponent>(
                               plugin, std::make_shared<const mapfile::MapDefinition>(map),
                               file.fileName, file.source)});
    }
    // No file gives these maps any more, but a run may be going on with one of them: it keeps
    // its rules, commands and the choice until the runner switches its splitter off.
    std::vector<std::string> stillRunning;
    for (size_t i = catalogueSize; i < mapTools.size(); ++i) {
        if (!carried[i] && mapTools[i]->autoSplitter->isEnabled) {
            const auto& map = *AsFileMap(mapTools[i]);
            stillRunning.push_back("\"" + map.title +
                                   "\" keeps running though no file gives key '" + map.key +
                                   "' now (it came from " + map.fileName +
                                   "); disable its auto splitter and reload to remove it.");
            Log(stillRunning.back());
            keep(i);
        }
    }
    // Put in front because the panel shows only the first few lines. The loss of the chosen map
    // goes in front of these again, further down.
    problems.insert(problems.begin(), stillRunning.begin(), stillRunning.end());
    for (const auto& line : contents.notRead) {
        problem(line);
    }
    if (files.empty()) {
        Log("no map files (*.cfg) in " + mapfile::PathText(folder) + ".");
    } else {
        // The plan counts kept maps as well as new ones. Three files, one of them broken and never
        // loaded before, give "loaded 2 maps, left out 1 file."; had the broken one kept its
        // earlier map, it would count on both sides, as 3 maps and 1 file.
        Log("loaded " + std::to_string(plan.size()) + " map" + (plan.size() == 1 ? "" : "s") +
            (leftOut > 0
                 ? ", left out " + std::to_string(leftOut) + " file" + (leftOut == 1 ? "" : "s")
                 : "") +
            ".");
    }

    // Maps no longer listed are destroyed after the lock is released.
    std::vector<std::unique_ptr<MapToolsComponent>> retired;
    std::vector<MapToolsComponent*> adopted;
    std::string chosenGone;
    {
        std::lock_guard lock(mapsMutex);
        // The choice is remembered by key and title, since its index may mean another map in the
        // new list.
        const int32_t chosen = selectedMap;
        const bool chosenValid = chosen >= 0 && chosen < static_cast<int32_t>(mapKeys.size());
        const std::string chosenKey = chosenValid ? mapKeys[chosen] : "";
        const std::string chosenTitle = chosenValid ? mapTitles[chosen] : "";
        std::vector<std::unique_ptr<MapToolsComponent>> next;
        // The built-in maps keep their places at the front, so catalogueSize stays valid as the
        // border after the swap.
        for (size_t i = 0; i < catalogueSize; ++i) {
            next.push_back(std::move(mapTools[i]));
        }
        for (auto& planned : plan) {
            if (planned.fresh) {
                // The raw pointer is taken before the unique_ptr moves on the next statement.
                // Moving changes the owner and not the map's address, so the pointer stays good
                // for the settings below.
                adopted.push_back(planned.fresh.get());
            }
            next.push_back(planned.fresh ? std::move(planned.fresh)
                                         : std::move(mapTools[planned.oldIndex]));
        }
        for (size_t i = catalogueSize; i < mapTools.size(); ++i) {
            // Entries moved into the new list are null by now; whatever is left was neither kept
            // nor planned.
            if (mapTools[i]) {
                retired.push_back(std::move(mapTools[i]));
            }
        }
        mapTools = std::move(next);
        mapTitles.clear();
        mapKeys.clear();
        std::optional<int32_t> nextChosen;
        for (const auto& map : mapTools) {
            if (map->key == chosenKey) {
                // The size before the push is this map's new index. With 12 built-in maps and file
                // maps a at 12 and b at 13, removing a while b is chosen moves the choice from 13
                // to 12.
                nextChosen = static_cast<int32_t>(mapKeys.size());
            }
            mapTitles.push_back(map->title);
            mapKeys.push_back(map->key);
        }
        // If the key is gone, the choice falls back to the first built-in map.
        selectedMap = nextChosen.value_or(0);
        if (!nextChosen && chosenValid) {
            chosenGone = "\"" + chosenTitle + "\", the chosen map, is gone: no file gives key '" +
                         chosenKey + "' now; \"" + mapTitles.front() + "\" is chosen.";
            problems.insert(problems.begin(), chosenGone);
        }
        reloadProblems = std::move(problems);
    }
    if (!chosenGone.empty()) {
        Log(chosenGone);
    }
    if (settings) {
        // Only new maps are handed over; kept ones were adopted when they were created. The choice
        // is saved afterwards, as the swap may have changed it.
        for (auto* map : adopted) {
            settings->Adopt(*map);
        }
        settings->SaveChoice();
    }
    // The retired maps are still alive here, so their titles and keys can be read; they are
    // destroyed when this method returns.
    SayWhyGoneCommandsDoNothing(retired);
}

// Commands of a destroyed map stay in the console, where the lifetime guard would make them do
// nothing without a word. Each name that no listed map has is registered again with a handler that
// explains itself. If a map of the same key goes from 5 checkpoints to 3, only "_cp4" and "_cp5"
// get one; the other names belong to its successor.
void MapToolsSelectorComponent::SayWhyGoneCommandsDoNothing(
    const std::vector<std::unique_ptr<MapToolsComponent>>& retired) {
    std::set<std::string> listed;
    for (const auto& map : mapTools) {
        for (auto& name : CommandsOf(map->key, map->checkpointCount)) {
            listed.insert(std::move(name));
        }
    }
    for (const auto& gone : retired) {
        const auto* file = AsFileMap(gone);
        const std::string origin =
            "\"" + gone->title + "\" came from " + (file ? file->fileName : "the catalogue");
        for (const auto& name : CommandsOf(gone->key, gone->checkpointCount)) {
            if (listed.contains(name)) {
                continue;
            }
            plugin->cvarManager->registerNotifier(
                name,
                lifetime.guard([this, name, key = gone->key, origin](std::vector<std::string>) {
                    // Looked up when the command runs and not when it is registered, so the answer
                    // fits the list as later reloads have left it.
                    const auto now = std::find(mapKeys.begin(), mapKeys.end(), key);
                    if (now == mapKeys.end()) {
                        Log(name + " does nothing: no map has the key '" + key + "' now (" +
                            origin + ", which no longer gives it).");
                        return;
                    }
                    const auto& map = *mapTools[now - mapKeys.begin()];
                    Log(name + " does nothing: \"" + map.title + "\" has " +
                        std::to_string(map.checkpointCount) + " checkpoint" +
                        (map.checkpointCount == 1 ? "" : "s") + " now.");
                }),
                "", kPermission);
        }
    }
}

// The index is not checked here; code that indexes the maps with it checks the range first.
void MapToolsSelectorComponent::SetChosen(int32_t index) {
    std::lock_guard lock(mapsMutex);
    selectedMap = index;
}

// Returns an empty string when all the names are free, else the first clash, worded to complete
// the caller's sentence. The key "global" is refused, for example, since its reset command would
// be "speedrun_maptools_global_reset".
std::string MapToolsSelectorComponent::TakenCommand(const mapfile::MapDefinition& map) const {
    for (const auto& name : CommandsOf(map.key, static_cast<int32_t>(map.checkpoints.size()))) {
        for (const char* own : kOwnCommands) {
            if (name == own) {
                return name + ", which is one of the Map Tools tab's own";
            }
        }
        if (!plugin->cvarManager->getCvar(name).IsNull()) {
            return name + ", which is the name of a console variable";
        }
    }
    return {};
}

void MapToolsSelectorComponent::OnEvent(const std::string& eventName, bool isPost, void* params) {
    // Maps that are not chosen hear events too, so a file map that waits for a match start after a
    // reload still gets it.
    for (auto& map : mapTools) {
        map->OnEvent(eventName, isPost, params);
    }
}

void MapToolsSelectorComponent::RenderCanvas(CanvasWrapper& canvas) {
    // Keeps a reload from swapping the list and retiring the map while it is being drawn.
    std::lock_guard lock(mapsMutex);
    const int32_t chosen = selectedMap;
    if (chosen >= 0 && chosen < static_cast<int32_t>(mapTools.size())) {
        mapTools[chosen]->RenderCanvas(canvas);
    }
}

void MapToolsSelectorComponent::Render() {
    std::lock_guard lock(mapsMutex);
    ImGui::Text("Choose a map:");
    ImGui::Spacing();
    int chosen = selectedMap;
    if (SearchableCombo("map", &chosen, mapTitles, "", "", -1, mapKeys)) {
        selectedMap = chosen;
        // Choosing a map switches off the splitters of all the others, so none of them goes on
        // running while another map is shown. Some maps have no splitter, hence the test.
        for (int i = 0; i < static_cast<int>(mapTools.size()); ++i) {
            if (i != chosen && mapTools[i]->autoSplitter) {
                mapTools[i]->autoSplitter->isEnabled = false;
            }
        }
        plugin->gameWrapper->Execute(
            lifetime.guard([this](GameWrapper*) { settings->SaveChoice(); }));
    } else {
        selectedMap = chosen;
    }
    ImGui::SameLine();
    if (ImGui::Button("Reload Map Files")) {
        // ReloadMapFiles locks mapsMutex itself, which this method holds while it draws, so the
        // reload is handed to the game thread and not called here.
        plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) { ReloadMapFiles(); }));
    }
    RenderReloadProblems();
    SectionSeparator();
    if (chosen >= 0 && chosen < static_cast<int>(mapTools.size())) {
        mapTools[chosen]->Render();
    }
}

// Relies on Render holding mapsMutex, under which a reload replaces these lines.
void MapToolsSelectorComponent::RenderReloadProblems() {
    constexpr size_t kShown = 4;
    for (size_t i = 0; i < reloadProblems.size() && i < kShown; ++i) {
        WrappedColoredText(ImVec4(1, 0.4f, 0.4f, 1), reloadProblems[i].c_str());
    }
    if (reloadProblems.size() > kShown) {
        // With 6 problems, 4 are drawn and this line says 2 more. The console has them all,
        // because each line kept for the panel is logged as well.
        ImGui::TextColored(ImVec4(1, 0.4f, 0.4f, 1), "... and %d more lines in the console.",
                           static_cast<int>(reloadProblems.size() - kShown));
    }
}
