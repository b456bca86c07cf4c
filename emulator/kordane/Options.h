//! The command line of `kordane`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "livesplit-standin/CommandSet.h"

namespace kordane {

struct Options {
    std::filesystem::path plugin;
    std::filesystem::path kordanePath;
    // Scripts then -c commands, in the order they run.
    std::vector<std::filesystem::path> scripts;
    std::vector<std::string> commands;
    bool interactive = false;
    bool window = false;
    bool realtime = false;
    bool livesplitEmbedded = true;
    // The embedded server's port; 0 takes a free one. Any port but LiveSplit's own is handed
    // to the plugin's speedrun_livesplit_port once it is loaded.
    unsigned short livesplitPort = 16834;
    // The LiveSplit whose commands the embedded server answers.
    livesplit::Release livesplitCommands = livesplit::Release::V1_8_37;
    // At most one of the two: this process hosts or joins a two-player match.
    std::string netcodeListen;
    std::string netcodeJoin;
    int playerId = 1;
    std::string playerName = "Player";
};

// The arguments after the program's name, as UTF-8. Nullopt with *error for a bad command
// line; *helpWanted for --help.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments,
                                    const std::filesystem::path& executable, std::string* error,
                                    bool* helpWanted);
const char* usageText();

}  // namespace kordane
