// A segment's best and latest times, how a new time compares, and the texts of practice times.
#include "practice/SegmentRecords.h"

#include <gtest/gtest.h>

#include "practice/PracticeTime.h"

namespace {

using Kind = SegmentRecords::Comparison::Kind;

// The cases fix 120 ticks to a second: 1141 / 120 = 9.5083 is written 9.508, and 1142 / 120 =
// 9.5167 goes up to 9.517. A delta differs from the plain text only by a plus sign at zero and
// above.
TEST(PracticeTimeTest, TicksAreWrittenInSecondsToTheNearestMillisecond) {
    struct Case {
        int64_t ticks;
        const char* seconds;
        const char* delta;
    };
    for (const Case& c :
         {Case{1141, "9.508", "+9.508"}, Case{1142, "9.517", "+9.517"}, Case{0, "0.000", "+0.000"},
          Case{1, "0.008", "+0.008"}, Case{-10, "-0.083", "-0.083"}, Case{-14, "-0.117", "-0.117"},
          Case{120 * 3600 + 6, "3600.050", "+3600.050"}}) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(practice::SecondsText(c.ticks), c.seconds);
        EXPECT_EQ(practice::DeltaText(c.ticks), c.delta);
    }
}

// Only the shape is checked, since the clock moves: 10 characters of date, a space and 8 of time
// make 19. The size is asserted first because the lines below index into the text.
TEST(PracticeTimeTest, UtcTimeIsADateAndATimeOfDay) {
    const std::string now = practice::UtcNowText();
    ASSERT_EQ(now.size(), 19u) << now;
    EXPECT_EQ(now[4], '-');
    EXPECT_EQ(now[10], ' ');
    EXPECT_EQ(now[13], ':');
}

TEST(SegmentRecordsTest, EachTimeComparesWithTheBestBeforeIt) {
    SegmentRecords records;
    struct Step {
        int32_t segment;
        int64_t ticks;
        Kind kind;
        int64_t previousBest;
        const char* text;
    };
    for (const Step& step : {
             Step{3, 1128, Kind::FirstTime, 0, "first time"},
             Step{3, 1142, Kind::NotBest, 1128, "best 9.400, +0.117"},
             Step{3, 1118, Kind::NewBest, 1128, "new best, -0.083"},
             // A tie is no new best.
             Step{3, 1118, Kind::NotBest, 1118, "best 9.317, +0.000"},
             // Each segment has its own best.
             Step{4, 2000, Kind::FirstTime, 0, "first time"},
             Step{3, 1200, Kind::NotBest, 1118, "best 9.317, +0.683"},
         }) {
        SCOPED_TRACE(step.text);
        // Add compares with the best held before the call, so the steps depend on their order:
        // 1118 after 1128 gives -10 ticks, written -0.083.
        const auto comparison = records.Add(step.segment, step.ticks);
        EXPECT_EQ(comparison.kind, step.kind);
        EXPECT_EQ(comparison.Text(), step.text);
        // A first time has nothing to compare with; the 0 in its rows is a filler.
        if (step.kind != Kind::FirstTime) {
            EXPECT_EQ(comparison.previousBest, step.previousBest);
            EXPECT_EQ(comparison.delta, step.ticks - step.previousBest);
        }
    }
    EXPECT_EQ(records.Find(3)->best, 1118);
    EXPECT_EQ(records.Find(4)->best, 2000);
    // A segment without times has no record, so Find gives null.
    EXPECT_EQ(records.Find(5), nullptr);
}

TEST(SegmentRecordsTest, KeepsTheLatestThirtyTimesAndTheBestOfAll) {
    SegmentRecords records;
    // The fastest time goes in first, so it is also the first to drop out of recent: of 41 times
    // added, the last 30 remain, 110 to 139.
    records.Add(1, 50);
    for (int64_t ticks = 100; ticks < 140; ++ticks) {
        records.Add(1, ticks);
    }
    const auto* segment = records.Find(1);
    ASSERT_NE(segment, nullptr);
    ASSERT_EQ(segment->recent.size(), SegmentRecords::kRecent);
    EXPECT_EQ(segment->recent.front(), 110);
    EXPECT_EQ(segment->recent.back(), 139);
    EXPECT_EQ(segment->best, 50) << "the best outlives the plotted times";
}

}  // namespace
