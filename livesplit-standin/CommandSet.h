//! The command words a LiveSplit release knows: the stand-in answers as that release does.
#pragma once

#include <optional>
#include <string>

namespace livesplit {

enum class Release {
    // LiveSplit 1.8.37, the current release and the default.
    V1_8_37,
    // A development build after it, which also answers getsplitcount.
    Development,
};

// "1.8.37" or "dev".
std::optional<Release> parseRelease(const std::string& name);
const char* releaseName(Release release);

// Whether that LiveSplit acts on the line's command word (the text before the first space).
// A line it does not know is logged by LiveSplit as an invalid command: no reply, no change.
bool knowsCommand(Release release, const std::string& line);

}  // namespace livesplit
