/*
 * Replaces and reads whole files and hands failures back as text that the caller can show. Write
 * goes through a temporary neighbour and tries to remove it when writing or renaming fails. Read
 * tells a missing file from one that is there but cannot be read.
 */
#include "WholeFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

namespace wholefile {

namespace {

// The stream library leaves the system's reason in errno only.
std::string Reason(int error, const char* otherwise) {
    return error != 0 ? std::generic_category().message(error) : otherwise;
}

}  // namespace

std::string Write(const std::filesystem::path& path, const std::string& text) {
    auto temporary = path;
    temporary += ".tmp";
    std::error_code error;
    {
        // Cleared first, so that a reason left by an earlier call is not reported; if it is still
        // 0 after a failure, the fallback text is used.
        errno = 0;
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) {
            return Reason(errno, "the file cannot be made");
        }
        out << text;
        out.close();
        // Buffered text may reach the file only at the close, so a full disk can show up just
        // here; a test before the close would miss it.
        if (!out) {
            // Kept before the removal, which may overwrite errno.
            const int written = errno;
            std::filesystem::remove(temporary, error);
            return Reason(written, "the file cannot be written");
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // Copied first, because the removal reuses error.
        const std::string reason = error.message();
        std::filesystem::remove(temporary, error);
        return reason;
    }
    return {};
}

ReadResult Read(const std::filesystem::path& path) {
    ReadResult result;
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // Tested before error, which status may set for a missing path too.
    if (status.type() == std::filesystem::file_type::not_found) {
        return result;
    }
    // Failed is the standing answer from here on, and only the last step turns it into Read, so no
    // early return can pass for a missing file.
    result.outcome = ReadResult::Outcome::Failed;
    if (error) {
        result.error = error.message();
        return result;
    }
    if (status.type() != std::filesystem::file_type::regular) {
        result.error = "it is not a file";
        return result;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        result.error = Reason(errno, "the file cannot be opened");
        return result;
    }
    result.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        result.error = Reason(errno, "the file cannot be read");
        // Drops whatever was read before the failure.
        result.text.clear();
        return result;
    }
    result.outcome = ReadResult::Outcome::Read;
    return result;
}

std::string MakeFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        return error.message();
    }
    if (!std::filesystem::is_directory(folder, error)) {
        return "it is not a folder";
    }
    return {};
}

std::string Shown(std::filesystem::path path) {
    // u8string gives char8_t units in C++20; copying them one by one into a plain string keeps the
    // UTF-8 bytes whatever the system's code page.
    const std::u8string text = path.make_preferred().u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace wholefile
