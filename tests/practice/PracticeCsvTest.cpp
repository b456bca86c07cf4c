// The practice CSV's lines, and reading back times from a file a runner or a spreadsheet kept.
#include "practice/PracticeCsv.h"

#include <gtest/gtest.h>

namespace {

TEST(PracticeCsvTest, ARowIsTimeSegmentTicksSecondsAndBest) {
    EXPECT_EQ(practicecsv::Row("2025-03-01 10:04:59", 3, 1141, true),
              "2025-03-01 10:04:59,3,1141,9.508,yes\n");
    EXPECT_EQ(practicecsv::Row("2025-03-01 10:05:20", 12, 60, false),
              "2025-03-01 10:05:20,12,60,0.500,no\n");
}

TEST(PracticeCsvTest, RowsReadBackAsTheSameTimes) {
    const std::string text = std::string(practicecsv::kHeader) + "\n" +
                             practicecsv::Row("2025-03-01 10:04:59", 3, 1141, true) +
                             practicecsv::Row("2025-03-01 10:05:20", 3, 1081, true) +
                             practicecsv::Row("2025-03-01 10:05:41", 4, 700, true);
    const auto read = practicecsv::Parse(text);
    EXPECT_TRUE(read.badLines.empty());
    ASSERT_NE(read.records.Find(3), nullptr);
    EXPECT_EQ(read.records.Find(3)->best, 1081);
    EXPECT_EQ(read.records.Find(3)->recent, (std::vector<int64_t>{1141, 1081}));
    EXPECT_EQ(read.records.Find(4)->best, 700);
}

TEST(PracticeCsvTest, LinesThatHoldNoTimeAreNamedAndTheOthersKept) {
    const auto read = practicecsv::Parse(
        "utc time,segment,ticks,seconds,best\r\n"            // 1: the header, as Windows ends lines
        "2025-03-01 10:04:59,3,1141,9.508,yes\r\n"           // 2
        "\r\n"                                               // 3: blank
        ",,,,\n"                                             // 4: a spreadsheet's empty row
        "\"2025-03-01\",\"3\",\"1100\",\"9.167\",\"yes\"\n"  // 5: every field quoted
        "my note about this run\n"                           // 6
        "2025-03-01 10:04:59,0,1141,9.508,yes\n"             // 7: no segment 0
        "2025-03-01 10:04:59,3,-5,0,yes\n"                   // 8: negative ticks
        "2025-03-01 10:04:59,3,12.5,0.104,yes\n"             // 9: not whole ticks
        "2025-03-01 10:04:59,3\n"                            // 10: cut short
        "2025-03-01 10:04:59,3,1000");                       // 11: no line feed at the end
    EXPECT_EQ(read.badLines, (std::vector<int>{6, 7, 8, 9, 10}));
    ASSERT_NE(read.records.Find(3), nullptr);
    EXPECT_EQ(read.records.Find(3)->recent, (std::vector<int64_t>{1141, 1100, 1000}));
}

}  // namespace
