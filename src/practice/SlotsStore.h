//! savestates.txt under the host's folder: the save slots kept across restarts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "practice/SlotsFile.h"
#include "practice/WriteTrouble.h"

// Game thread only. The file is read when the plugin loads and written only when the runner
// changes a slot, so a file with lines the plugin cannot read stays as it is until then.
class SlotsStore {
  public:
    static std::filesystem::path FileIn(const std::filesystem::path& kordanePath);

    SlotsStore(std::filesystem::path file, WriteTrouble::Log log);

    // The file's slots; each line that is no slot is named in the console, with why.
    slotsfile::Slots Load();
    // Writes every slot after slot `changed` (1 to 9) changed in slots. When the file was
    // changed by hand since the plugin read or wrote it, its slots are read first and take the
    // place of the others in slots, so the runner's edits are not written over.
    void Save(slotsfile::Slots& slots, int changed);

  private:
    void Report(const slotsfile::Parsed& parsed, const char* when);

    const std::filesystem::path file;
    const WriteTrouble::Log log;
    WriteTrouble trouble;
    // The file's text as the plugin last read or wrote it; none before.
    std::optional<std::string> known;
};
