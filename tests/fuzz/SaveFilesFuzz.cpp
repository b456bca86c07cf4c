// Fuzzes the files a runner may edit by hand: savestates.txt and a map's practice CSV. Whatever
// a file holds, the slots read from it are written as a file that reads back without a fault
// and writes out the same again, and every time read from a CSV is a segment from 1 in ticks
// from 0.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Require.h"
#include "practice/PracticeCsv.h"
#include "practice/SlotsFile.h"

using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const slotsfile::Parsed parsed = slotsfile::Parse(text);
    const std::string written = slotsfile::Text(parsed.slots);
    const slotsfile::Parsed again = slotsfile::Parse(written);
    Require(again.problems.empty());
    Require(slotsfile::Text(again.slots) == written);

    const practicecsv::Read read = practicecsv::Parse(text);
    for (int32_t segment = 0; segment < 4; ++segment) {
        if (const auto* record = read.records.Find(segment)) {
            Require(segment >= 1 && !record->recent.empty());
            Require(record->best >= 0 && record->recent.size() <= SegmentRecords::kRecent);
        }
    }
    return 0;
}
