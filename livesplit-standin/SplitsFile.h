//! A LiveSplit splits file (.lss) as the stand-in opens one: the run's segments, in order.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace livesplit {

struct SplitsRun {
    std::string gameName;
    std::string categoryName;
    // One per segment, as LiveSplit shows them; a segment without a name has "".
    std::vector<std::string> segmentNames;
};

// The most segments the stand-in's timer takes, from a file as from livesplit_segments.
constexpr int kMostSegments = 1000;

// The run of a splits file's text; nullopt with *error (what is wrong, without the file's
// name) when it is not XML, not a LiveSplit run, or holds no segment or too many.
std::optional<SplitsRun> parseSplitsFile(const std::string& text, std::string* error);

// The same for a file; *error then names it ("cannot read PATH: ...", "PATH: ...").
std::optional<SplitsRun> readSplitsFile(const std::filesystem::path& path, std::string* error);

}  // namespace livesplit
