/*
 * Writes a file in two steps, so that a failure part way leaves the earlier file alone: the
 * contents go to a temporary neighbour, which is then renamed over the target. Failures come back
 * as text, and a failed write or rename removes the temporary file.
 */
#include "FileWrite.h"

#include <cerrno>
#include <fstream>
#include <system_error>

#include "PathText.h"

namespace emu {
namespace {

std::string failure(const std::filesystem::path& path, const std::string& reason) {
    return "cannot write " + pathText(path) + ": " + reason;
}

// The stream library keeps the system's reason in errno only; an error without one still
// needs words.
std::string systemReason(int error, const char* otherwise) {
    return error != 0 ? std::generic_category().message(error) : otherwise;
}

}  // namespace

std::string writeWholeFile(const std::filesystem::path& path, const std::string& contents,
                           FileContents kind) {
    std::error_code error;
    const auto folder = path.parent_path();
    // A bare file name such as "a.txt" has an empty parent, and there is no folder to make.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error)) {
        std::filesystem::create_directories(folder, error);
        if (error || !std::filesystem::is_directory(folder)) {
            return failure(path, error ? error.message() : "its folder cannot be made");
        }
    }
    // Appends to the whole name, so "config.cfg" becomes "config.cfg.tmp". Staying in the same
    // folder lets the rename replace the file without copying between file systems.
    auto temporary = path;
    temporary += ".tmp";
    {
        // Successful calls do not reset errno, so an old value could otherwise be given as the
        // reason.
        errno = 0;
        std::ofstream out(temporary, kind == FileContents::Bytes
                                         ? std::ios::trunc | std::ios::binary
                                         : std::ios::trunc);
        if (!out) {
            return failure(path, systemReason(errno, "the file cannot be opened"));
        }
        out << contents;
        // Buffered text may reach the disk only on close, so a full disk can show up here; the
        // stream is tested afterwards.
        out.close();
        if (!out) {
            // Saved first, since remove may change errno.
            const int written = errno;
            std::filesystem::remove(temporary, error);
            return failure(path, systemReason(written, "the file cannot be written"));
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Copied before remove reuses the same error object.
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        return failure(path, reason);
    }
    return {};
}

}  // namespace emu
