/*
 * Turns segment times into CSV lines and reads them back by position: Parse takes each line's
 * second and third fields through Field and WholeNumber and feeds them to SegmentRecords in file
 * order. Bests are worked out afresh from those times, so the file's own best column is not read.
 * A line that fails is only noted by its number, and reading goes on.
 */
#include "PracticeCsv.h"

#include <charconv>

#include "mapfiles/LineWords.h"
#include "practice/PracticeTime.h"

namespace practicecsv {

namespace {

bool WholeNumber(std::string_view text, int64_t low, int64_t& value) {
    // A spreadsheet may quote every field.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        text = text.substr(1, text.size() - 2);
    }
    const char* end = text.data() + text.size();
    // The whole text must be digits with at most a leading minus: "1142" passes, while "9.5", "
    // 3", "" and a number beyond int64_t fail.
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && ptr == end && !text.empty() && value >= low;
}

// The n-th comma-separated field (0-based), or false when the line has fewer.
bool Field(std::string_view line, int n, std::string_view& field) {
    for (int i = 0; i < n; ++i) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) {
            return false;
        }
        line.remove_prefix(comma + 1);
    }
    field = line.substr(0, line.find(','));
    return true;
}

}  // namespace

std::string Row(const std::string& utcTime, int32_t segment, int64_t ticks, bool best) {
    return utcTime + "," + std::to_string(segment) + "," + std::to_string(ticks) + "," +
           practice::SecondsText(ticks) + "," + (best ? "yes" : "no") + "\n";
}

Read Parse(std::string_view text) {
    Read read;
    mapfile::ForEachLine(text, [&read](std::string_view line, int number) {
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // A row of empty cells, saved as ",,,,", counts as blank rather than as a bad line.
        if (line.find_first_not_of(" \t,") == std::string_view::npos || line == kHeader) {
            return;
        }
        std::string_view segmentField;
        std::string_view ticksField;
        int64_t segment = 0;
        int64_t ticks = 0;
        if (Field(line, 1, segmentField) && Field(line, 2, ticksField) &&
            WholeNumber(segmentField, 1, segment) && segment <= INT32_MAX &&
            WholeNumber(ticksField, 0, ticks)) {
            read.records.Add(static_cast<int32_t>(segment), ticks);
        } else {
            read.badLines.push_back(number);
        }
    });
    return read;
}

}  // namespace practicecsv
