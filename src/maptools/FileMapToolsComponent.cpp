#include "FileMapToolsComponent.h"

#include "Splitwright.h"
#include "components/KismetVariableManager.h"
#include "mapfiles/ApplyWrite.h"
#include "mapfiles/FileAutoSplitterComponent.h"
#include "maptools/MapActions.h"

FileMapToolsComponent::FileMapToolsComponent(Splitwright* plugin,
                                             std::shared_ptr<const mapfile::MapDefinition> map,
                                             std::string fileName, std::string source)
    : MapToolsComponent(plugin, std::make_shared<FileAutoSplitterComponent>(plugin, map),
                        map->title, map->key, static_cast<int32_t>(map->checkpoints.size())),
      fileName(std::move(fileName)),
      source(std::move(source)),
      map(std::move(map)) {}

void FileMapToolsComponent::ResetMap() {
    Run(map->resetActions);
}

void FileMapToolsComponent::LoadCheckpoint(int checkpoint) {
    if (checkpoint >= 1 && checkpoint <= static_cast<int>(map->checkpoints.size())) {
        Run(map->checkpoints[checkpoint - 1]);
    }
}

void FileMapToolsComponent::Run(const std::vector<mapfile::Action>& list) {
    for (const auto& action : list) {
        std::visit(
            [this](const auto& step) {
                using T = std::decay_t<decltype(step)>;
                if constexpr (std::is_same_v<T, mapfile::ReloadMap>) {
                    plugin->gameWrapper->ExecuteUnrealCommand("servertravel ?");
                } else if constexpr (std::is_same_v<T, mapfile::ResetPlayers>) {
                    actions->ResetPlayers();
                } else if constexpr (std::is_same_v<T, mapfile::ClearBalls>) {
                    actions->DestroyBalls();
                } else if constexpr (std::is_same_v<T, mapfile::PlaceCar>) {
                    actions->SetCarState(step.location, step.rotation, {}, {}, step.boost);
                } else if constexpr (std::is_same_v<T, mapfile::SpawnBall>) {
                    actions->SpawnBall(step.location);
                } else {
                    mapfile::ApplyWrite(*kismet, step);
                }
            },
            action);
    }
}
