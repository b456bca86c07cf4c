//! The practice times of one map as a CSV file a spreadsheet opens: a header line, then one
//! line a segment time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "practice/SegmentRecords.h"

namespace practicecsv {

constexpr std::string_view kHeader = "utc time,segment,ticks,seconds,best";

// "2025-03-01 10:04:59,3,1142,9.517,yes": when (UTC), the segment, its time in ticks and in
// seconds, and whether it was a best when it was driven. Ends with a line feed.
std::string Row(const std::string& utcTime, int32_t segment, int64_t ticks, bool best);

struct Read {
    // Every time of the file, in file order.
    SegmentRecords records;
    // The lines (1-based) that hold no time; they are left as they are.
    std::vector<int> badLines;
};

// The header and blank lines are skipped; a line is a time when its second and third fields
// are a segment (1 or more) and ticks (0 or more). The other fields are the runner's to keep:
// a spreadsheet may have written them its own way.
Read Parse(std::string_view text);

}  // namespace practicecsv
