/*
 * Carries out the steps a map file lists for a reset or a checkpoint, in order, on the running
 * game. A reload interrupts the list: Run notes in afterReload where to go on, and OnEvent resumes
 * there once the game has been initialized again. The parsed map is shared with the splitter and
 * not changed here.
 */
#include "FileMapToolsComponent.h"

#include <utility>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "components/KismetVariableManager.h"
#include "mapfiles/ApplyWrite.h"
#include "mapfiles/FileAutoSplitterComponent.h"
#include "mapfiles/RuleVolumes.h"
#include "maptools/MapActions.h"

// Makes the one UnwrittenReport that the splitter and the steps share, so a missing variable met
// by both is still said once. map and fileName are copied, not moved, because several arguments
// use them.
FileMapToolsComponent::FileMapToolsComponent(Splitwright* plugin,
                                             std::shared_ptr<const mapfile::MapDefinition> map,
                                             std::string fileName, std::string source)
    : FileMapToolsComponent(plugin, map, fileName, std::move(source),
                            std::make_shared<mapfile::UnwrittenReport>(fileName)) {}

FileMapToolsComponent::FileMapToolsComponent(Splitwright* plugin,
                                             std::shared_ptr<const mapfile::MapDefinition> map,
                                             std::string fileName, std::string source,
                                             std::shared_ptr<mapfile::UnwrittenReport> unwritten)
    : MapToolsComponent(plugin, std::make_shared<FileAutoSplitterComponent>(plugin, map, unwritten),
                        map->title, map->key, static_cast<int32_t>(map->checkpoints.size())),
      fileName(std::move(fileName)),
      source(std::move(source)),
      map(std::move(map)),
      unwritten(std::move(unwritten)) {
    // The parameters map and fileName have been moved from by now and hide the members of the same
    // name, hence this->.
    autoSplitter->mapView.ShowVolumes(mapfile::RuleVolumes(*this->map, this->fileName));
    autoSplitter->mapView.ShowCheckpoints(mapfile::CheckpointPlaces(*this->map));
}

void FileMapToolsComponent::ResetMap() {
    // SIZE_MAX means that no steps are waiting. Clearing it drops what an earlier reset still had
    // pending, so old steps can't run after this one's reload.
    afterReload = SIZE_MAX;
    Run(map->resetActions);
}

void FileMapToolsComponent::OnEvent(const std::string& eventName, bool isPost, void* params) {
    MapToolsComponent::OnEvent(eventName, isPost, params);
    // The comparison with the size is false both for SIZE_MAX and when the reload was the last
    // step.
    if (isPost && eventName == splitwright::events::kSoccarInitGame &&
        afterReload < map->resetActions.size()) {
        // Cleared before Run, because Run sets it again if the remaining steps hold another
        // reload.
        const size_t first = std::exchange(afterReload, SIZE_MAX);
        Run(map->resetActions, first);
    }
}

void FileMapToolsComponent::LoadCheckpoint(int checkpoint) {
    // Checkpoints count from 1; a number outside the list does nothing.
    if (checkpoint >= 1 && checkpoint <= static_cast<int>(map->checkpoints.size())) {
        Run(map->checkpoints[checkpoint - 1]);
    }
}

int32_t FileMapToolsComponent::SegmentOfCheckpoint(int checkpoint) const {
    const auto& segments = map->checkpointSegments;
    // An entry of 0, or none, means the file gave no segment, and the checkpoint's own number is
    // used. With {0, 5}, checkpoint 1 gives 1 and checkpoint 2 gives 5.
    if (checkpoint >= 1 && checkpoint <= static_cast<int>(segments.size()) &&
        segments[checkpoint - 1] != 0) {
        return segments[checkpoint - 1];
    }
    return checkpoint;
}

void FileMapToolsComponent::Run(const std::vector<mapfile::Action>& list, size_t first) {
    for (size_t i = first; i < list.size(); ++i) {
        if (std::holds_alternative<mapfile::ReloadMap>(list[i])) {
            plugin->gameWrapper->ExecuteUnrealCommand("servertravel ?");
            // Only reset_map may reload (the parser sees to it).
            afterReload = i + 1;
            // The steps behind the reload are meant for the reloaded map, so they wait. For
            // reload, reset players, place car, this stops at index 0 with afterReload 1, and
            // OnEvent later runs 1 and 2.
            return;
        }
        std::visit(
            [this](const auto& step) {
                using T = std::decay_t<decltype(step)>;
                // std::visit compiles the lambda for every alternative, so this branch is needed
                // to keep ReloadMap out of the ApplyWrite branch.
                if constexpr (std::is_same_v<T, mapfile::ReloadMap>) {
                    // Never reached: the loop stops at a reload.
                } else if constexpr (std::is_same_v<T, mapfile::ResetPlayers>) {
                    actions->ResetPlayers();
                } else if constexpr (std::is_same_v<T, mapfile::ClearBalls>) {
                    actions->DestroyBalls();
                } else if constexpr (std::is_same_v<T, mapfile::PlaceCar>) {
                    actions->SetCarState(step.location, step.rotation, {}, {}, step.boost);
                } else if constexpr (std::is_same_v<T, mapfile::SpawnBall>) {
                    actions->SpawnBall(step.location);
                } else if (mapfile::ApplyWrite(*kismet, step) == WriteResult::NoSuchVariable) {
                    // Note returns nothing for a type and name already reported, so repeated
                    // resets don't repeat the line.
                    if (const auto line = unwritten->Note(step)) {
                        plugin->cvarManager->log(*line);
                    }
                }
            },
            list[i]);
    }
}
