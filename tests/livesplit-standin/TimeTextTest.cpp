// Times in LiveSplit's server protocol: what its parser takes and how its replies are written.
#include "livesplit-standin/TimeText.h"

#include <gtest/gtest.h>

namespace {

using livesplit::Duration;

// Durations count ticks of 100 ns, ten million to the second, so 12.3416667 becomes 123416667 and
// an eighth decimal of 4 is dropped. Fields before a colon may pass 59: 90:00 is 5400 seconds. In
// 1.02:03:04.5 the leading 1 is a day, and 2:03:04 makes the 7384 seconds added to its 86400.
TEST(TimeTextTest, ParsesLiveSplitsTimeFormat) {
    const std::pair<const char*, Duration> cases[] = {
        {"0", 0},
        {"12.3416667", 123416667},
        {"12.34166674", 123416667},
        {"75.5", 755000000},
        {"-1.5", -15000000},
        {"01:02", 620000000},
        {"1:02:03.5", 37235000000},
        {"1.02:03:04.5", (86400LL + 7384) * 10000000 + 5000000},
        {"90:00", 54000000000},
        {"1e3", 10000000000},
        {"1.5E-1", 1500000},
    };
    for (const auto& [text, expected] : cases) {
        const auto parsed = livesplit::parseTime(text);
        EXPECT_TRUE(parsed.valid) << text;
        EXPECT_EQ(parsed.value, expected) << text;
    }
    // A lone dash parses as valid yet leaves value false, so valid alone does not prove that a
    // time was given.
    const auto none = livesplit::parseTime("-");
    EXPECT_TRUE(none.valid);
    EXPECT_FALSE(none.value);
}

TEST(TimeTextTest, RefusesWhatIsNoTime) {
    // A point needs digits on both sides, and a day needs hours, minutes and seconds after it.
    // 99999999999 seconds would be 10^18 ticks, which still fits a signed 64-bit integer, so the
    // parser's limit is tighter than overflow there; 999999999:59:59, about 3.6 * 10^19, would not
    // fit.
    for (const char* text : {"",
                             " ",
                             "abc",
                             "1e",
                             "1e+",
                             "e3",
                             "1e9999",
                             "1.e3",
                             "nan",
                             "inf",
                             "5.",
                             ".5",
                             "1:2:3:4",
                             "1.2:03",
                             "--1",
                             "1 2",
                             "+1",
                             "12.3x",
                             "1:",
                             ":1",
                             "99999999999",
                             "999999999.999999999:00:00",
                             "999999999:59:59",
                             "1.02.03:04:05"}) {
        // The added quotes keep the empty and blank inputs visible in a failure message.
        EXPECT_FALSE(livesplit::parseTime(text).valid) << "\"" << text << "\"";
    }
}

TEST(TimeTextTest, FormatsAsDotNetsConstantFormat) {
    // The fraction has seven digits or is left out when zero, and days appear only once there is
    // one.
    const std::pair<Duration, const char*> cases[] = {
        {0, "00:00:00"},
        {123416667, "00:00:12.3416667"},
        {36000000000, "01:00:00"},
        {(86400LL + 7384) * 10000000 + 5000000, "1.02:03:04.5000000"},
        {-15000000, "-00:00:01.5000000"},
    };
    for (const auto& [duration, expected] : cases) {
        EXPECT_EQ(livesplit::formatTimeSpan(duration), expected);
    }
    EXPECT_EQ(livesplit::formatFineTime(123416667), "0:00:12.3416667");
    // Takes seconds, not ticks, and rounds to hundredths: cutting off would give 12.34.
    EXPECT_EQ(livesplit::formatTime(12.345), "0:00:12.35");
}

}  // namespace
