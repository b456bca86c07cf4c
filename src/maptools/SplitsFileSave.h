//! Saving a map's splits file where LiveSplit can open it, without ever replacing a file that
//! holds something else (a runner's times, their own names).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace splitsfile {

// Where the splits files go under the host's folder.
std::filesystem::path FolderIn(const std::filesystem::path& kordanePath);

struct Saved {
    enum class Outcome {
        Written,   // path holds the text now
        UpToDate,  // path already held exactly the text; nothing was written
        Failed,    // nothing was written; error says why
    };
    Outcome outcome = Outcome::Failed;
    // The file written or found up to date; for a failure, the file that could not be written.
    std::filesystem::path path;
    // <key>.lss when it holds something else and was kept (path is then <key>-N.lss).
    std::filesystem::path kept;
    std::string error;
};

// Saves text as <key>.lss in folder, making the folder. A file of that name that holds other
// bytes is kept, and <key>-2.lss, <key>-3.lss ... are tried in turn the same way: the first that
// is missing is written, the first that holds the text already is reused. Written whole to a
// temporary file that is then renamed, so LiveSplit never opens half a file. Game thread.
Saved Save(const std::filesystem::path& folder, const std::string& key, const std::string& text);

// What the console and the panel say of a save of a map's splits, with every path in the
// system's own form, as the runner's file manager and LiveSplit's Open dialog show it:
// "\"Title\": wrote 11 segments to PATH.", "\"Title\": PATH is up to date (11 segments).",
// either after "KEPT holds other splits and is kept; ", or "cannot write PATH: REASON".
std::string Describe(const Saved& saved, const std::string& title, int32_t segments);

}  // namespace splitsfile
