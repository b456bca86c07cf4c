//! The plugin in the stand-in host, with map files written into the host's map folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "MapsInHost.h"
#include "mapfiles/MapFolder.h"

namespace testing_support {

class MapFilesInHost : public MapsInHost {
  protected:
    void writeMapFile(const std::string& name, const std::string& text) {
        const auto folder = mapfile::MapFolderIn(dir.path());
        std::filesystem::create_directories(folder);
        std::ofstream(folder / name, std::ios::binary) << text;
    }
    void removeMapFile(const std::string& name) {
        std::filesystem::remove(mapfile::MapFolderIn(dir.path()) / name);
    }
    void reload() { run("speedrun_maptools_reload_maps"); }
};

}  // namespace testing_support
