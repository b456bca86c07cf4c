//! The map tools of a map file: its reset and checkpoints are lists of the file's actions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mapfiles/MapDefinition.h"
#include "mapfiles/UnwrittenReport.h"
#include "maptools/MapToolsComponent.h"

class FileMapToolsComponent : public MapToolsComponent {
  public:
    // fileName and source say where the map came from, so that a reload can tell an unchanged
    // or broken file from a changed one.
    FileMapToolsComponent(Splitwright* plugin, std::shared_ptr<const mapfile::MapDefinition> map,
                          std::string fileName, std::string source);

    // The file's reset_map actions in order; the only one that reaches the game's console is
    // reload ("servertravel ?"). The game reloads the map later and puts its level script
    // back as the map begins, so the actions after a reload wait for the match it starts.
    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;
    // The file's `checkpoint N segment S`, else N.
    int32_t SegmentOfCheckpoint(int checkpoint) const override;
    // Runs the actions that wait for the reloaded map when its match starts.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;

    // "file:line" of the key, for messages.
    std::string KeyPlace() const { return fileName + ":" + std::to_string(map->keyLine); }

    const std::string fileName;
    const std::string source;

  private:
    // The map tools and the splitter say once between them that a write found no variable.
    FileMapToolsComponent(Splitwright* plugin, std::shared_ptr<const mapfile::MapDefinition> map,
                          std::string fileName, std::string source,
                          std::shared_ptr<mapfile::UnwrittenReport> unwritten);

    // Runs list from first on; stops at a reload and keeps the rest for the next match start.
    void Run(const std::vector<mapfile::Action>& list, size_t first = 0);

    // Game thread: the reset_map actions after a reload, from this index; none when it is
    // past the end.
    size_t afterReload = SIZE_MAX;

    const std::shared_ptr<const mapfile::MapDefinition> map;
    const std::shared_ptr<mapfile::UnwrittenReport> unwritten;
};
