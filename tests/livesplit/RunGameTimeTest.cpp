// The run's game time in ticks: LiveSplit's time answers read back, and a pause that does not
// count.
#include "livesplit/RunGameTime.h"

#include <gtest/gtest.h>

namespace {

// Checks the tick arithmetic of a run at 120 ticks a second, first from text and then through
// pauses. Text is rounded to the nearest tick: 12.34 s is 1480.8 ticks and reads as 1481.
TEST(RunGameTimeTest, LiveSplitsTimeAnswersAreReadToTheNearestTick) {
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"00:00:00", 0},
        {"00:00:01", 120},
        {"00:00:02.5000000", 300},
        {"00:01:00.0083333", 7201},
        {"01:00:00", 432000},
        {"1.00:00:00", 10368000},
        {"-00:00:01", -120},
        {"12.34", 1481},
        {"1:02.5", 7500},
        {"00:00:00.0041667", 1},
        {"00:00:00.0041666", 0},
        {"-", std::nullopt},
        {"", std::nullopt},
        {"pong", std::nullopt},
        {"00:00:01.12345678", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"00:00:01 ", std::nullopt},
    };
    for (const auto& [text, ticks] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(RunGameTime::TicksOfTimeText(text), ticks);
    }
}

TEST(RunGameTimeTest, PausedTicksNeverCountAndAnAdoptedRunGoesOnFromItsTime) {
    RunGameTime run;
    run.Start(100, 1);
    EXPECT_EQ(run.TicksAt(220), 120);
    run.Pause(220);
    // A second pause changes nothing; the count stays at 120.
    run.Pause(230);
    EXPECT_EQ(run.TicksAt(400), 120);
    // The 180 paused ticks drop out: 460 - 100 - 180 = 180. The repeated resume at 500 has no
    // effect either.
    run.Resume(400);
    EXPECT_EQ(run.TicksAt(460), 180);
    run.Resume(500);
    EXPECT_EQ(run.TicksAt(500), 220);

    RunGameTime adopted;
    // The run stands at 600 ticks on tick 50, so tick 170 gives 600 + 120 = 720.
    adopted.Adopt(50, 600);
    EXPECT_TRUE(adopted.Running());
    EXPECT_TRUE(adopted.NeedsResync(1)) << "LiveSplit is brought up to date first";
    EXPECT_EQ(adopted.TicksAt(170), 720);
}

}  // namespace
