//! Writing a file of the host's folder, with the reason when the folder does not allow it.
#pragma once

#include <filesystem>
#include <string>

namespace emu {

// Replaces the file at path with contents, making its folder first. A reader never sees half
// a file: the text goes to path + ".tmp", which is then renamed over path. Returns "" when
// the file was written, else "cannot write PATH: REASON" (a read-only folder, a file where a
// folder should be, a full disk) and leaves any earlier file as it was. Text is written with
// the system's line ends; bytes (an image) as they are.
enum class FileContents { Text, Bytes };
std::string writeWholeFile(const std::filesystem::path& path, const std::string& contents,
                           FileContents kind = FileContents::Text);

}  // namespace emu
