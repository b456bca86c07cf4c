// The timer model: every command word in every phase, as LiveSplit's server applies it.
#include "livesplit-standin/LiveSplitTimer.h"

#include <gtest/gtest.h>

namespace {

using livesplit::LiveSplitTimer;
using livesplit::TimerPhase;

struct Step {
    const char* line;
    TimerPhase phase;
    int index;
};

struct Sequence {
    const char* name;
    int segments;
    std::vector<Step> steps;
};

class TimerSequences : public ::testing::TestWithParam<Sequence> {};

TEST_P(TimerSequences, PhaseAndIndexAfterEveryStep) {
    LiveSplitTimer timer(GetParam().segments);
    double now = 0;
    for (const auto& step : GetParam().steps) {
        timer.apply(step.line, now += 1.0);
        EXPECT_EQ(timer.phase(), step.phase) << "after " << step.line;
        EXPECT_EQ(timer.splitIndex(), step.index) << "after " << step.line;
    }
}

using P = TimerPhase;
INSTANTIATE_TEST_SUITE_P(
    Words, TimerSequences,
    ::testing::Values(Sequence{"NotRunningIgnoresAllButStarts",
                               3,
                               {{"split", P::NotRunning, -1},
                                {"skipsplit", P::NotRunning, -1},
                                {"unsplit", P::NotRunning, -1},
                                {"resume", P::NotRunning, -1},
                                {"reset", P::NotRunning, -1},
                                {"start", P::Running, 0}}},
                      Sequence{"SplitsToTheEndAndUnsplitsBack",
                               2,
                               {{"starttimer", P::Running, 0},
                                {"starttimer", P::Running, 0},
                                {"split", P::Running, 1},
                                {"split", P::Ended, 2},
                                {"split", P::Ended, 2},
                                {"skipsplit", P::Ended, 2},
                                {"unsplit", P::Running, 1},
                                {"undosplit", P::Running, 0},
                                {"unsplit", P::Running, 0}}},
                      Sequence{"StartOrSplit",
                               2,
                               {{"startorsplit", P::Running, 0},
                                {"startorsplit", P::Running, 1},
                                {"startorsplit", P::Ended, 2},
                                {"startorsplit", P::Ended, 2}}},
                      Sequence{"SkipStopsBeforeTheLastSegment",
                               3,
                               {{"start", P::Running, 0},
                                {"skipsplit", P::Running, 1},
                                {"skipsplit", P::Running, 2},
                                {"skipsplit", P::Running, 2}}},
                      Sequence{"PauseStartsAStoppedTimerAndPausedTimerSkipsAndUnsplits",
                               3,
                               {{"pause", P::Running, 0},
                                {"split", P::Running, 1},
                                {"pause", P::Paused, 1},
                                {"split", P::Paused, 1},
                                {"skipsplit", P::Paused, 2},
                                {"unsplit", P::Paused, 1},
                                {"pause", P::Paused, 1},
                                {"resume", P::Running, 1},
                                {"resume", P::Running, 1}}},
                      Sequence{"ResetFromEveryPhase",
                               1,
                               {{"start", P::Running, 0},
                                {"reset", P::NotRunning, -1},
                                {"start", P::Running, 0},
                                {"pause", P::Paused, 0},
                                {"reset", P::NotRunning, -1},
                                {"start", P::Running, 0},
                                {"split", P::Ended, 1},
                                {"reset", P::NotRunning, -1}}},
                      Sequence{"WordIsMatchedExactlyBeforeTheFirstSpace",
                               2,
                               {{" start", P::NotRunning, -1},
                                {"START", P::NotRunning, -1},
                                {"start now", P::Running, 0},
                                {"split\t", P::Running, 0},
                                {"", P::Running, 0},
                                {"split x y", P::Running, 1}}}),
    [](const auto& info) { return info.param.name; });

TEST(LiveSplitTimerTest, QueriesAnswerAndUnknownWordsDoNothing) {
    LiveSplitTimer timer(4);
    EXPECT_EQ(timer.apply("getcurrenttimerphase", 0).reply, "NotRunning");
    EXPECT_EQ(timer.apply("gettimerphase", 0).reply, "NotRunning");
    EXPECT_EQ(timer.apply("getsplitindex", 0).reply, "-1");
    EXPECT_EQ(timer.apply("getsplitcount", 0).reply, "4");
    EXPECT_EQ(timer.apply("ping", 0).reply, "pong");
    EXPECT_EQ(timer.apply("dance", 0).kind, LiveSplitTimer::Kind::Unknown);
    timer.apply("start", 10);
    timer.apply("split", 10);
    EXPECT_EQ(timer.splitIndex(), 0) << "no split while the time is zero";
    timer.apply("split", 12.5);
    EXPECT_EQ(timer.apply("getcurrenttime", 73.25).reply, "00:01:03.2500000");
    EXPECT_EQ(timer.apply("getcurrenttime", 3733.0000001).reply, "01:02:03.0000001");
    EXPECT_EQ(timer.splitTimes()[0], 2.5);
    EXPECT_FALSE(timer.splitTimes()[1]);
}

TEST(LiveSplitTimerTest, PausedTimeDoesNotCount) {
    LiveSplitTimer timer(2);
    timer.apply("start", 0);
    timer.apply("pause", 1);
    timer.apply("resume", 11);
    timer.apply("split", 12);
    EXPECT_EQ(timer.splitTimes()[0], 2.0);
}

}  // namespace
