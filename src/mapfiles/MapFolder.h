//! The folder of map files: every "*.cfg" in it, read and parsed, in the order of their names.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mapfiles/MapFileParser.h"

namespace mapfile {

struct MapFile {
    // UTF-8, as the messages show it.
    std::string fileName;
    std::string source;
    ParseResult result;
};

// A path as console text: UTF-8 on every system (Windows' narrow paths use its code page).
std::string PathText(const std::filesystem::path& path);

// Where the plugin looks for map files under the host's folder.
std::filesystem::path MapFolderIn(const std::filesystem::path& kordanePath);

// Only reads. A folder that does not exist holds no files. A file that cannot be read, or is
// larger than the parser takes, comes back with that as its error, unread.
std::vector<MapFile> ReadMapFolder(const std::filesystem::path& folder);

}  // namespace mapfile
