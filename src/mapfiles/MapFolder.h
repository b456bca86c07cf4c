//! The folder of map files: every "*.cfg" in it, read and parsed, in the order of their names,
//! and a word about everything else in it.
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

struct MapFolderContents {
    // The map files, in the order of their names.
    std::vector<MapFile> files;
    // What else the folder holds, each as a message that names it and says why it is not read.
    std::vector<std::string> notRead;
};

// Only reads. A folder that does not exist holds no files. A file that cannot be read, or is
// larger than the parser takes, comes back with that as its error, unread. ".cfg" is taken in
// any letter case, as Windows users write it. Links are not followed. Names are ShownText.
MapFolderContents ReadMapFolder(const std::filesystem::path& folder);

}  // namespace mapfile
