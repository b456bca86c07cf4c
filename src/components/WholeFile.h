//! Reading and writing the plugin's own files whole, so that nobody ever sees half of one.
#pragma once

#include <filesystem>
#include <string>

namespace wholefile {

// Replaces path with text: the text goes to path + ".tmp", which is then renamed over path, so
// a crash mid-write leaves the old file as it was. "" when path now holds text, else the
// system's reason. The folder must exist. Game thread (any thread that owns the file).
std::string Write(const std::filesystem::path& path, const std::string& text);

struct ReadResult {
    enum class Outcome { Read, Missing, Failed };
    Outcome outcome = Outcome::Missing;
    std::string text;
    // Why a file that is there could not be read.
    std::string error;
};

// The bytes of the file at path. A folder or anything else that is not a plain file is a
// failure, not a missing file: it must never be written over.
ReadResult Read(const std::filesystem::path& path);

// Makes the folder and every folder above it; "" when it is there, else why not.
std::string MakeFolder(const std::filesystem::path& folder);

// The path in the system's own form (backslashes on Windows), as UTF-8, for console lines.
std::string Shown(std::filesystem::path path);

}  // namespace wholefile
