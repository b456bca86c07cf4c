// The timer model: every command word in every phase, as LiveSplit's server applies it.
#include "livesplit-standin/LiveSplitTimer.h"

#include <gtest/gtest.h>

namespace {

using livesplit::LiveSplitTimer;
using livesplit::TimerPhase;

// Drives the timer directly, with no server and no real clock: a test passes the time along with
// each command line. Two tables of sequences run through parameterized tests, one checking phase
// and split index after each line, the other checking game time. A sequence uses one timer
// throughout, so a step depends on those before it and their order matters. Separate tests cover
// reply texts, refused arguments, paused time and the difference between the shown clock and the
// wall clock.
struct Step {
    const char* line;
    TimerPhase phase;
    int index;
};

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores.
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
        // The clock moves on before the call, so the first line comes at 1 and the next at 2. A
        // split therefore never shares the instant of its start, where it would be ignored.
        timer.apply(step.line, now += 1.0);
        EXPECT_EQ(timer.phase(), step.phase) << "after " << step.line;
        EXPECT_EQ(timer.splitIndex(), step.index) << "after " << step.line;
    }
}

using P = TimerPhase;
// The index is -1 when not running and equals the segment count when ended: with two segments it
// goes 0, 1, 2. Unsplitting from 2 brings back Running at 1, and at 0 it does nothing. Skipping
// stops one short of the end, at 2 of three segments. Only a space ends the command word, so a
// split followed by a tab is unknown while one followed by a space and more text counts.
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
    // The start at 10 is the zero for the replies below: 73.25 reads as 63.25 s, or 1 min 3.25 s,
    // and 93610.5 as 93600.5 s, which is 26 hours and so 1 day and 2 hours.
    timer.apply("start", 10);
    timer.apply("split", 10);
    EXPECT_EQ(timer.splitIndex(), 0) << "no split while the time is zero";
    timer.apply("split", 12.5);
    EXPECT_EQ(timer.apply("getcurrenttime", 73.25).reply, "00:01:03.2500000");
    EXPECT_EQ(timer.apply("getcurrenttime", 3733.0000001).reply, "01:02:03.0000001");
    EXPECT_EQ(timer.apply("getcurrenttime", 70).reply, "00:01:00") << "no zero fraction";
    EXPECT_EQ(timer.apply("getcurrenttime", 93610.5).reply, "1.02:00:00.5000000");
    EXPECT_EQ(timer.splitTimes()[0].real, 2.5);
    // A segment not yet split has no time at all, which is different from a time of zero.
    EXPECT_FALSE(timer.splitTimes()[1].real);
}

TEST(LiveSplitTimerTest, PausedTimeDoesNotCount) {
    LiveSplitTimer timer(2);
    timer.apply("start", 0);
    timer.apply("pause", 1);
    timer.apply("resume", 11);
    timer.apply("split", 12);
    // Of the 12 s since the start, the 10 s between pause and resume are left out.
    EXPECT_EQ(timer.splitTimes()[0].real, 2.0);
}

}  // namespace

namespace {

using livesplit::Duration;
using livesplit::Instant;

// Turns seconds into ticks of a ten-millionth of a second. The cast drops the fraction, so half a
// tick is added away from zero first to round to the nearest: 62.0000001 gives 620000001 even if
// the product falls just below it.
constexpr Duration seconds(double value) {
    return static_cast<Duration>(value * 10'000'000 + (value < 0 ? -0.5 : 0.5));
}

// One line, the second it arrives at and the game time expected at that same second. An empty
// expected time means the timer has no game time, while 0 is a real value.
struct GameStep {
    const char* line;
    double at;
    std::optional<Duration> gameTime;  // after the line
};

struct GameSequence {
    const char* name;
    std::vector<GameStep> steps;
};

class GameTimeSequences : public ::testing::TestWithParam<GameSequence> {};

TEST_P(GameTimeSequences, GameTimeAfterEveryStep) {
    LiveSplitTimer timer(2);
    for (const auto& step : GetParam().steps) {
        const auto outcome = timer.apply(step.line, step.at);
        // A misspelt word in the table would change nothing and could still match the expected
        // time, so an unknown line fails here.
        EXPECT_NE(outcome.kind, LiveSplitTimer::Kind::Unknown) << step.line;
        EXPECT_EQ(timer.currentGameTime(step.at), step.gameTime)
            << "after " << step.line << " at " << step.at;
    }
}

// Holds no value. The tables expect it for a running timer whose game time was never set; a
// stopped timer gives 0 instead.
const std::optional<Duration> kNone;

// Setting 1 at second 3 implies 2 s of loading, so second 5 shows 3. Loading times of 4 then give
// 1, and a dash clears them, giving 5. In the unpause sequence, game time stands at 2 from second
// 2 to 6, so second 7 shows 3. A time set after the end stays hidden behind the last split until
// an unsplit uncovers it, as with 50 in the last sequence.
INSTANTIATE_TEST_SUITE_P(
    GameTime, GameTimeSequences,
    ::testing::Values(GameSequence{"PausedGameTimeStandsWhereItWasSet",
                                   {{"starttimer", 10, kNone},
                                    {"pausegametime", 10, kNone},
                                    {"setgametime 0", 10, 0},
                                    {"getsplitindex", 15, 0},
                                    {"setgametime 4.5", 15, seconds(4.5)},
                                    {"split", 15.5, seconds(4.5)},
                                    {"setgametime 00:01:02.0000001", 20, seconds(62.0000001)},
                                    {"split", 21, seconds(62.0000001)},
                                    {"setgametime 99", 22, seconds(62.0000001)}}},
                      GameSequence{"RunningGameTimeIsRealTimeLessLoadingTimes",
                                   {{"starttimer", 0, kNone},
                                    {"setgametime 1", 3, seconds(1)},
                                    {"getsplitindex", 5, seconds(3)},
                                    {"setloadingtimes 4", 5, seconds(1)},
                                    {"setloadingtimes -", 5, seconds(5)},
                                    {"pause", 6, seconds(6)},
                                    {"getsplitindex", 9, seconds(6)}}},
                      GameSequence{"UnpausedGameTimeGoesOnFromWhereItStood",
                                   {{"starttimer", 0, kNone},
                                    {"initgametime", 0, 0},
                                    {"pausegametime", 2, seconds(2)},
                                    {"getsplitindex", 6, seconds(2)},
                                    {"unpausegametime", 6, seconds(2)},
                                    {"getsplitindex", 7, seconds(3)}}},
                      GameSequence{"AStartTakesGameTimeAwayAndAlwaysPausePausesEveryStart",
                                   {{"starttimer", 0, kNone},
                                    {"setgametime 5", 0, seconds(5)},
                                    {"reset", 1, 0},
                                    {"starttimer", 1, kNone},
                                    {"alwayspausegametime", 1, kNone},
                                    {"reset", 2, 0},
                                    {"starttimer", 2, kNone},
                                    {"setgametime 2", 3, seconds(2)},
                                    {"getsplitindex", 9, seconds(2)},
                                    {"unpausegametime", 9, seconds(2)},
                                    {"reset", 10, 0},
                                    {"starttimer", 10, kNone}}},
                      GameSequence{"LinesBeforeAStartCarryIntoItUntilAReset",
                                   {{"pausegametime", 0, 0},
                                    {"setgametime 7", 0, 0},
                                    {"starttimer", 1, seconds(7)},
                                    {"reset", 2, 0},
                                    {"starttimer", 2, kNone}}},
                      GameSequence{"AnEndedTimerShowsItsLastSplit",
                                   {{"starttimer", 0, kNone},
                                    {"pausegametime", 0, kNone},
                                    {"setgametime 1", 1, seconds(1)},
                                    {"split", 1, seconds(1)},
                                    {"setgametime 2.25", 2, seconds(2.25)},
                                    {"split", 2, seconds(2.25)},
                                    {"setgametime 50", 3, seconds(2.25)},
                                    {"unsplit", 3, seconds(50)}}}),
    [](const auto& info) { return info.param.name; });

TEST(LiveSplitTimerTest, GameTimeQueriesAndBadTimesChangeNothing) {
    LiveSplitTimer timer(2);
    timer.apply("starttimer", 0);
    EXPECT_EQ(timer.apply("getcurrentgametime", 1).reply, "-");
    EXPECT_EQ(timer.apply("getcurrenttime", 1.5).reply, "00:00:01.5000000")
        << "real time until game time is set";
    // Game time is paused before it is set, so it still reads 12.3416667 at second 4 while real
    // time has gone on to 4.
    timer.apply("pausegametime", 2);
    timer.apply("setgametime 12.3416667", 2);
    for (const char* bad :
         {"setgametime", "setgametime abc", "setgametime 1e", "setgametime 1:2:3:4",
          "setgametime 5.", "setgametime nan", "setloadingtimes x"}) {
        const auto outcome = timer.apply(bad, 3);
        // The word is known and only its argument is refused, which is a different outcome from an
        // unknown line and comes with a reply text.
        EXPECT_EQ(outcome.kind, LiveSplitTimer::Kind::BadArgument) << bad;
        EXPECT_NE(outcome.reply, "") << bad;
    }
    // A dash is accepted as an argument here, unlike the values above, yet the game time set
    // before stays as it was.
    EXPECT_EQ(timer.apply("setgametime -", 3).kind, LiveSplitTimer::Kind::GameTimeWord);
    EXPECT_EQ(timer.apply("getcurrentgametime", 4).reply, "00:00:12.3416667");
    EXPECT_EQ(timer.apply("getcurrenttime", 4).reply, "00:00:12.3416667");
    EXPECT_EQ(timer.apply("getcurrentrealtime", 4).reply, "00:00:04");
    timer.apply("split", 4);
    // Game times are compared in ticks, so 12.3416667 s is 123416667, while real times are
    // compared in seconds.
    EXPECT_EQ(timer.splitTimes()[0].game, 123416667);
    EXPECT_EQ(timer.splitTimes()[0].real, 4.0);
}

// The times shown are on the host's clock; whether a split is past zero is the wall clock's
// call, as in LiveSplit: a start and a split of one simulated tick both count.
TEST(LiveSplitTimerTest, ASplitArrivingAfterTheStartIsPastZeroOnTheWallClock) {
    LiveSplitTimer timer(3);
    // The first number is the shown clock and the second the wall clock. The shown one stays at 5
    // throughout, so only the wall clock can let a split through.
    timer.apply("starttimer", Instant{5, 100});
    timer.apply("split", Instant{5, 100});
    EXPECT_EQ(timer.splitIndex(), 0) << "the same wall instant is still zero";
    // One ten-millionth of a second on the wall clock is enough to count. The recorded time is
    // still 0.0, because it is taken from the shown clock, 5 less 5.
    timer.apply("split", Instant{5, 100.0000001});
    EXPECT_EQ(timer.splitIndex(), 1);
    EXPECT_EQ(timer.splitTimes()[0].real, 0.0);
    // The timer is already running, so this word acts as a split and moves the index from 1 to 2.
    timer.apply("startorsplit", Instant{5, 100.0000002});
    EXPECT_EQ(timer.splitIndex(), 2);
}

}  // namespace
