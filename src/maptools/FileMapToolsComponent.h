//! The map tools of a map file: its reset and checkpoints are lists of the file's actions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mapfiles/MapDefinition.h"
#include "maptools/MapToolsComponent.h"

class FileMapToolsComponent : public MapToolsComponent {
  public:
    // fileName and source say where the map came from, so that a reload can tell an unchanged
    // or broken file from a changed one.
    FileMapToolsComponent(Splitwright* plugin, std::shared_ptr<const mapfile::MapDefinition> map,
                          std::string fileName, std::string source);

    // The file's reset_map actions in order; the only one that reaches the game's console is
    // reload ("servertravel ?").
    void ResetMap() override;
    void LoadCheckpoint(int checkpoint) override;

    const std::string fileName;
    const std::string source;

  private:
    void Run(const std::vector<mapfile::Action>& list);

    const std::shared_ptr<const mapfile::MapDefinition> map;
};
