/*
 * Keeps each map's practice times in a CSV file named after the map's key. ReadAll turns the
 * folder's files into records and reports what it could not use without stopping. Append first
 * puts a row into the waiting text of its key, then has Write add all of that text to the file's
 * present content, so rows from an earlier failure go in ahead of the new one.
 */
#include "PracticeCsvFiles.h"

#include <system_error>

#include "components/WholeFile.h"
#include "practice/PracticeCsv.h"

namespace {

// At most this many lines of a file are named; the rest are counted.
constexpr size_t kMostNamedLines = 5;

// A key is one or more of a-z, 0-9 and "_", so ReadAll passes over names such as "Map.csv" or "my
// map.csv".
bool IsKey(const std::string& text) {
    if (text.empty()) {
        return false;
    }
    for (char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) {
            return false;
        }
    }
    return true;
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

}  // namespace

std::filesystem::path PracticeCsvFiles::FolderIn(const std::filesystem::path& kordanePath) {
    return kordanePath / "data" / "splitwright" / "practice";
}

PracticeCsvFiles::PracticeCsvFiles(std::filesystem::path folder, WriteTrouble::Log log)
    : folder(std::move(folder)), log(log), trouble(log) {}

std::filesystem::path PracticeCsvFiles::PathOf(const std::string& key) const {
    // The key's bytes are handed over as UTF-8, the reverse of Utf8 above, so the name does not
    // depend on the system's narrow encoding.
    return folder / std::filesystem::path(std::u8string(key.begin(), key.end()) + u8".csv");
}

std::map<std::string, SegmentRecords> PracticeCsvFiles::ReadAll() {
    std::map<std::string, SegmentRecords> all;
    std::error_code error;
    // With an error_code nothing is thrown: a folder that does not exist yet sets error, the loop
    // is skipped and the result is empty.
    std::filesystem::directory_iterator files(folder, error);
    for (; !error && files != std::filesystem::directory_iterator(); files.increment(error)) {
        const auto& path = files->path();
        const std::string key = Utf8(path.stem());
        if (path.extension() != ".csv" || !IsKey(key)) {
            continue;
        }
        const auto read = wholefile::Read(path);
        if (read.outcome != wholefile::ReadResult::Outcome::Read) {
            log("Practice: cannot read " + wholefile::Shown(path) + ": " + read.error + ".");
            continue;
        }
        auto parsed = practicecsv::Parse(read.text);
        if (!parsed.badLines.empty()) {
            std::string lines;
            for (size_t i = 0; i < parsed.badLines.size() && i < kMostNamedLines; ++i) {
                lines += (i == 0 ? "" : ", ") + std::to_string(parsed.badLines[i]);
            }
            if (parsed.badLines.size() > kMostNamedLines) {
                lines +=
                    " and " + std::to_string(parsed.badLines.size() - kMostNamedLines) + " more";
            }
            const bool one = parsed.badLines.size() == 1;
            log("Practice: " + wholefile::Shown(path) + (one ? ": line " : ": lines ") + lines +
                (one ? " holds no practice time; it is" : " hold no practice time; they are") +
                " left out of the bests and kept in the file.");
        }
        all[key] = std::move(parsed.records);
    }
    return all;
}

void PracticeCsvFiles::Append(const std::string& key, std::string row) {
    std::string& rows = waiting[key];
    rows += row;
    const auto path = PathOf(key);
    if (const std::string error = Write(path, rows); !error.empty()) {
        trouble.Failed("Practice: cannot write " + wholefile::Shown(path) + ": " + error +
                       "; practice goes on, and its times are kept in memory until the file can "
                       "be written.");
        return;
    }
    // Erased only after a successful write: sooner would lose the rows on a failure, and leaving
    // them would write them again next time. The reference rows is dead from here on.
    waiting.erase(key);
    trouble.Succeeded("Practice: " + wholefile::Shown(path) + " is written again.");
}

std::string PracticeCsvFiles::Write(const std::filesystem::path& path, const std::string& rows) {
    if (std::string error = wholefile::MakeFolder(folder); !error.empty()) {
        return error;
    }
    // What the file holds now, the runner's own changes included, is kept: rows go after it.
    const auto read = wholefile::Read(path);
    // Going on after a failed read would replace the runner's file with just the new rows.
    if (read.outcome == wholefile::ReadResult::Outcome::Failed) {
        return "it cannot be read (" + read.error + ")";
    }
    std::string text = read.text;
    // A file a spreadsheet saved with Windows' line ends goes on with them.
    const char* lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
    // A new or empty file gets the header first. A last line without a line end gets one, or the
    // first new row would be joined to it.
    if (text.empty()) {
        text = std::string(practicecsv::kHeader) + lineEnd;
    } else if (text.back() != '\n') {
        text += lineEnd;
    }
    // Each waiting row must end with a line feed, as practicecsv::Row makes it: the loop finds the
    // row's end by it and puts the file's own line end in its place.
    for (size_t start = 0; start < rows.size();) {
        const size_t end = rows.find('\n', start);
        text.append(rows, start, end - start).append(lineEnd);
        start = end + 1;
    }
    return wholefile::Write(path, text);
}
