//! The folder of practice times: data/splitwright/practice/<key>.csv under the host's folder,
//! one file a map, read when the plugin loads and appended to as segments are practised.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "practice/SegmentRecords.h"
#include "practice/WriteTrouble.h"

// Game thread only.
class PracticeCsvFiles {
  public:
    static std::filesystem::path FolderIn(const std::filesystem::path& kordanePath);

    PracticeCsvFiles(std::filesystem::path folder, WriteTrouble::Log log);

    // Every map's times, by key, from the files of the folder; a line that holds no time is
    // named in the console and left in its file as it is.
    std::map<std::string, SegmentRecords> ReadAll();
    // Adds row (a line of practicecsv::Row) to the map's file, which is written whole to a
    // temporary file and renamed, keeping every line it held. When the file cannot be written
    // the row waits in memory and goes in with the next one that can.
    void Append(const std::string& key, std::string row);

  private:
    std::filesystem::path PathOf(const std::string& key) const;
    // "" when written, else why not.
    std::string Write(const std::filesystem::path& path, const std::string& rows);

    const std::filesystem::path folder;
    const WriteTrouble::Log log;
    WriteTrouble trouble;
    // Rows not written yet, by key.
    std::map<std::string, std::string> waiting;
};
