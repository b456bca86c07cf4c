/*
 * Saves a splits text under the first name that is free or already holds it, and words the result
 * for display. Save walks the numbered names, asks Look what each one holds and stops at the first
 * missing or identical file; Describe turns the returned record into a sentence.
 */
#include "SplitsFileSave.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "components/WholeFile.h"

namespace splitsfile {

namespace {

// Past this, every name is taken by a file the runner keeps; they can clear some out.
constexpr int kMostCopies = 99;

std::filesystem::path Candidate(const std::filesystem::path& folder, const std::string& key,
                                int copy) {
    // Key "abc" gives abc.lss for copy 1 and abc-2.lss for copy 2. Going through a u8string makes
    // the path read the bytes as UTF-8, not in the system's code page.
    const std::string name = copy == 1 ? key : key + "-" + std::to_string(copy);
    return folder / std::filesystem::path(std::u8string(name.begin(), name.end()) + u8".lss");
}

enum class Found { Missing, Same, Other };

// A file that cannot be read, or a folder of that name, counts as another file: it is kept.
Found Look(const std::filesystem::path& path, const std::string& text) {
    std::error_code error;
    // Links are not followed, so a link counts as another file, even one whose target is missing.
    const auto status = std::filesystem::symlink_status(path, error);
    // Tested before the error code, because a missing path can set that code as well.
    if (status.type() == std::filesystem::file_type::not_found) {
        return Found::Missing;
    }
    if (error || status.type() != std::filesystem::file_type::regular) {
        return Found::Other;
    }
    // Binary mode leaves CR LF untouched, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    const std::string held((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return in.bad() || held != text ? Found::Other : Found::Same;
}

}  // namespace

std::filesystem::path FolderIn(const std::filesystem::path& kordanePath) {
    return kordanePath / "data" / "splitwright" / "splits";
}

Saved Save(const std::filesystem::path& folder, const std::string& key, const std::string& text) {
    Saved saved;
    // Set up front so that a failure to make the folder, or running out of names, still reports
    // the plain name.
    saved.path = Candidate(folder, key, 1);
    if (std::string error = wholefile::MakeFolder(folder); !error.empty()) {
        saved.error = std::move(error);
        return saved;
    }
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        const auto path = Candidate(folder, key, copy);
        const Found found = Look(path, text);
        if (found == Found::Other) {
            // Only the first name is recorded: with key.lss and key-2.lss both taken, kept is
            // key.lss and path becomes key-3.lss.
            if (copy == 1) {
                saved.kept = path;
            }
            continue;
        }
        saved.path = path;
        if (found == Found::Same) {
            saved.outcome = Saved::Outcome::UpToDate;
            return saved;
        }
        saved.error = wholefile::Write(path, text);
        saved.outcome = saved.error.empty() ? Saved::Outcome::Written : Saved::Outcome::Failed;
        return saved;
    }
    saved.error = "every name from " + key + ".lss to " + key + "-" + std::to_string(kMostCopies) +
                  ".lss holds other splits; move some away";
    return saved;
}

std::string Describe(const Saved& saved, const std::string& title, int32_t segments) {
    if (saved.outcome == Saved::Outcome::Failed) {
        return "cannot write " + wholefile::Shown(saved.path) + ": " + saved.error;
    }
    const std::string count = std::to_string(segments) + " segment" + (segments == 1 ? "" : "s");
    std::string text = "\"" + title + "\": ";
    if (!saved.kept.empty()) {
        text += wholefile::Shown(saved.kept) + " holds other splits and is kept; ";
    }
    return text + (saved.outcome == Saved::Outcome::Written
                       ? "wrote " + count + " to " + wholefile::Shown(saved.path) + "."
                       : wholefile::Shown(saved.path) + " is up to date (" + count + ").");
}

}  // namespace splitsfile
