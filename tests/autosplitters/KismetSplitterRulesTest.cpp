// The rules of the maps that split from level-script variables, as tables of ticks.
#include <gtest/gtest.h>

#include "MapsInHost.h"

namespace {

// When the match goes away, a run in progress falls back to segment 0 in the cases that use this
// event.
constexpr const char* kDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
// Ends Dribble Challenge 2, but only from its last segment: at 30 it gives 31, while before the
// start or at segment 1 it changes nothing.
constexpr const char* kExplode = "Function TAGame.Ball_TA.Explode";
// Ends Speed Jump Rings 1, taking 17 to 18. Before the start it leaves the segment at 0.
constexpr const char* kPopup = "Function TAGame.GFxShell_TA.ShowModalObject";
// Puts a running splitter back to 0, as the cases for the beach and for Speed Jump Rings 1 and 2
// check.
constexpr const char* kResetShot = "Function TAGame.GameEvent_TA.PlayerResetTraining";

// Console lines that set the game, then one tick (event null) or one event, then the
// segment the splitter must be at.
struct Step {
    // These can be any console lines, not just variable writes: one case loads a checkpoint here.
    // All of them run before the tick, so the splitter sees their changes together.
    std::vector<std::string> set;
    const char* event;
    int segment;
};

struct RuleCase {
    // Becomes part of the test's name, so it must be unique and may hold only letters, digits and
    // underscores.
    const char* name;
    // Used both as the map to enter and as the key of its splitter, so the two names must be the
    // same.
    const char* map;
    std::vector<std::string> setup;  // before the splitter is enabled
    std::vector<Step> steps;
};

class KismetSplitterRules : public testing_support::MapsInHost,
                            public ::testing::WithParamInterface<RuleCase> {};

// Enters the map, applies the setup, enables the splitter and plays the steps one by one. The
// setup values are where the first step starts from: with Timer already true, a run begins only
// after it has gone to false and back to true.
TEST_P(KismetSplitterRules, SegmentAfterEveryStep) {
    const RuleCase& c = GetParam();
    run("sim_map " + std::string(c.map));
    for (const auto& line : c.setup) {
        run(line);
    }
    // Has to come after the setup lines and before the splitter is enabled. The values written by
    // the setup are then known as the old ones, and are not taken for a change on the first tick.
    map(c.map).autoSplitter->kismet->Refresh();
    auto& splitter = enable(c.map);
    // Counts from 1 and serves only the failure message, to find the step in the table.
    int number = 0;
    for (const auto& step : c.steps) {
        ++number;
        for (const auto& line : step.set) {
            run(line);
        }
        // A step does one or the other. With an event there is no tick, so variables set in that
        // same step are not followed by one until a later step.
        if (step.event == nullptr) {
            tick(splitter);
        } else {
            report(splitter, step.event);
        }
        // Stops at the first wrong segment, since the later steps build on it and would fail for
        // the same reason.
        ASSERT_EQ(splitter.segment, step.segment) << "at step " << number;
    }
}

// Steps that set one int variable to each value in turn, ticking after each.
std::vector<Step> counting(const std::string& name, int from, int to, int firstSegment) {
    // Value and segment rise together, one per step. For example, counting("Level", 2, 21, 2)
    // gives 20 steps, from Level 2 at segment 2 to Level 21 at segment 21. The last value is
    // included, and a range with from above to gives no steps.
    std::vector<Step> steps;
    for (int value = from, segment = firstSegment; value <= to; ++value, ++segment) {
        steps.push_back(
            {{"sim_kismet " + name + " int " + std::to_string(value)}, nullptr, segment});
    }
    return steps;
}

std::vector<Step> concat(std::initializer_list<std::vector<Step>> parts) {
    // Joins the parts in the order given, so a run can be written as its start, a counted middle
    // and its end.
    std::vector<Step> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::string kismet(const std::string& name, const std::string& type, const std::string& value) {
    // Builds one console line, so kismet("Level", "int", "1") gives "sim_kismet Level int 1". An
    // empty value, used once for displaytimer, leaves the line ending in a space.
    return "sim_kismet " + name + " " + type + " " + value;
}

// Each row reads: name, map, setup lines, steps. The full runs go one past the number of splits,
// since the start itself gives segment 1: Air Dribble Hoops goes from 1 to 21 while Level climbs
// to 21, the return to 1 makes it 22, and a further Level 2 changes nothing. The other rows hold
// the rules at the edges. When start and first step share a tick, Air Dribble Hoops lands on 2 but
// Dribble Challenge 2 on 1. A jump such as 1 to 3 waits until the expected step is made from its
// own starting value.
const std::vector<RuleCase> kCases = {
    // Air Dribble Hoops: 21 splits.
    {"AirHoopsFullRun", "airhoops",
     {kismet("Timer", "bool", "false"), kismet("Level", "int", "1")},
     concat({{{{kismet("Timer", "bool", "true")}, nullptr, 1}},
             counting("Level", 2, 21, 2),
             {{{kismet("Level", "int", "1")}, nullptr, 22},
              {{kismet("Level", "int", "2")}, nullptr, 22}}})},
    {"AirHoopsTimerAlreadyOnWhenEnabled", "airhoops",
     {kismet("Timer", "bool", "true"), kismet("Level", "int", "1")},
     {{{}, nullptr, 0}, {{kismet("Timer", "bool", "false")}, nullptr, 0},
      {{kismet("Timer", "bool", "true")}, nullptr, 1}}},
    {"AirHoopsStartAndSplitOnOneTick", "airhoops",
     {kismet("Timer", "bool", "false"), kismet("Level", "int", "1")},
     {{{kismet("Timer", "bool", "true"), kismet("Level", "int", "2")}, nullptr, 2}}},
    {"AirHoopsSkippedLevelWaits", "airhoops",
     {kismet("Timer", "bool", "false"), kismet("Level", "int", "1")},
     {{{kismet("Timer", "bool", "true")}, nullptr, 1},
      {{kismet("Level", "int", "3")}, nullptr, 1},
      {{kismet("Level", "int", "2")}, nullptr, 1},
      {{kismet("Level", "int", "3")}, nullptr, 1},
      {{kismet("Level", "int", "1")}, nullptr, 1},
      {{kismet("Level", "int", "2")}, nullptr, 2},
      {{}, kDestroyed, 0}}},
    {"AirHoopsTwentyToOneDoesNotEnd", "airhoops",
     {kismet("Timer", "bool", "false"), kismet("Level", "int", "1")},
     concat({{{{kismet("Timer", "bool", "true")}, nullptr, 1}},
             counting("Level", 2, 20, 2),
             {{{kismet("Level", "int", "1")}, nullptr, 20}}})},
    // Dribble Challenge 2 Overhaul: 30 splits, the last on the ball's explosion.
    {"Dribble2FullRun", "dribble2overhaul",
     {kismet("Timing", "bool", "false"), kismet("Level", "int", "1")},
     concat({{{{}, kExplode, 0}, {{kismet("Timing", "bool", "true")}, nullptr, 1}},
             counting("Level", 2, 30, 2),
             {{{}, kExplode, 31}, {{}, kExplode, 31}}})},
    {"Dribble2NoStartAndSplitOnOneTickAndNoJumps", "dribble2overhaul",
     {kismet("Timing", "bool", "false"), kismet("Level", "int", "1")},
     {{{kismet("Timing", "bool", "true"), kismet("Level", "int", "2")}, nullptr, 1},
      {{kismet("Level", "int", "4")}, nullptr, 1},
      {{}, kExplode, 1},
      {{}, kDestroyed, 0}}},
    // Orvel's ring courses: 20 splits, the last on the return from 20 to 1.
    {"GiantRingsFullRun", "orvelsgiant",
     {kismet("Timing", "bool", "false"), kismet("Level", "int", "1")},
     concat({{{{kismet("Timing", "bool", "true")}, nullptr, 1}},
             counting("Level", 2, 20, 2),
             {{{kismet("Level", "int", "1")}, nullptr, 21}}})},
    // From the largest int (typed in the Kismet Editor) there is no step up: no overflow.
    {"GiantRingsNoStepFromTheLargestLevel", "orvelsgiant",
     {kismet("Timing", "bool", "false"), kismet("Level", "int", "1")},
     {{{kismet("Timing", "bool", "true")}, nullptr, 1},
      {{kismet("Level", "int", "2147483647")}, nullptr, 1},
      {{kismet("Level", "int", "-2147483648")}, nullptr, 1}}},
    {"NeonRingsStepMustMatchTheSegment", "orvelsneon",
     {kismet("Timing", "bool", "false"), kismet("Level", "int", "1")},
     concat({{{{kismet("Timing", "bool", "true")}, nullptr, 1}},
             counting("Level", 2, 5, 2),
             {{{kismet("Level", "int", "6")}, nullptr, 6},
              {{kismet("Level", "int", "8")}, nullptr, 6},
              {{kismet("Level", "int", "1")}, nullptr, 6},
              {{}, kDestroyed, 0}}})},
    // Drusk's Air Race Beach: first ring starts, sixth ring, then checkpoints 1 to 12.
    {"BeachFullRun", "drusksbeach",
     {kismet("Player1Count", "int", "0"), kismet("Player1CPCount", "int", "0")},
     concat({{{{kismet("Player1Count", "int", "1")}, nullptr, 1},
              {{kismet("Player1Count", "int", "5")}, nullptr, 1},
              {{kismet("Player1Count", "int", "6")}, nullptr, 2}},
             counting("Player1CPCount", 1, 12, 3),
             {{{kismet("Player1CPCount", "int", "13")}, nullptr, 14}, {{}, kResetShot, 0}}})},
    {"BeachJumpsDoNotCount", "drusksbeach",
     {kismet("Player1Count", "int", "0"), kismet("Player1CPCount", "int", "0")},
     {{{kismet("Player1Count", "int", "2")}, nullptr, 0},
      {{kismet("Player1Count", "int", "0")}, nullptr, 0},
      {{kismet("Player1Count", "int", "1")}, nullptr, 1},
      {{kismet("Player1Count", "int", "4")}, nullptr, 1},
      {{kismet("Player1Count", "int", "6")}, nullptr, 1},
      {{kismet("Player1Count", "int", "5")}, nullptr, 1},
      {{kismet("Player1Count", "int", "6")}, nullptr, 2},
      {{kismet("Player1CPCount", "int", "1")}, nullptr, 3},
      {{kismet("Player1CPCount", "int", "0")}, nullptr, 3},
      {{kismet("Player1CPCount", "int", "1")}, nullptr, 3},
      {{}, kDestroyed, 0}}},
    // Speed Jump Rings 1: every tenth ring, then the pop-up.
    {"SJR1FullRun", "sjr1", {kismet("Rings", "int", "0")},
     concat({{{{}, kPopup, 0}, {{kismet("Rings", "int", "1")}, nullptr, 1}},
             [] {
                 // Two steps per ten rings, 32 in all. The count is first put one below the ten,
                 // because the split needs the step from there: in the skipped-tenth case below,
                 // going from 28 to 30 does not split.
                 std::vector<Step> steps;
                 for (int tenth = 1; tenth <= 16; ++tenth) {
                     // One ring short, the segment must not move yet: 9 rings are still segment 1,
                     // and 159 are still segment 16.
                     steps.push_back({{kismet("Rings", "int", std::to_string(tenth * 10 - 1))},
                                      nullptr, tenth});
                     // The tenth ring moves it on by one: 10 rings give segment 2, and 160 give
                     // 17. The pop-up after this list then makes the last split, to 18.
                     steps.push_back(
                         {{kismet("Rings", "int", std::to_string(tenth * 10))}, nullptr, tenth + 1});
                 }
                 return steps;
             }(),
             {{{kismet("Rings", "int", "162")}, nullptr, 17},
              {{}, kPopup, 18},
              {{}, kPopup, 18}}})},
    {"SJR1StartsOnReachingOneAndResetsOnZero", "sjr1", {kismet("Rings", "int", "2")},
     {{{kismet("Rings", "int", "1")}, nullptr, 1},
      {{}, nullptr, 1},
      {{kismet("Rings", "int", "0")}, nullptr, 0},
      {{kismet("Rings", "int", "0")}, nullptr, 0},
      {{kismet("Rings", "int", "1")}, nullptr, 1},
      {{kismet("Rings", "int", "9")}, nullptr, 1},
      {{kismet("Rings", "int", "11")}, nullptr, 1},
      {{}, kResetShot, 0}}},
    {"SJR1SkippedTenthWaits", "sjr1", {kismet("Rings", "int", "0")},
     {{{kismet("Rings", "int", "1")}, nullptr, 1},
      {{kismet("Rings", "int", "9")}, nullptr, 1},
      {{kismet("Rings", "int", "10")}, nullptr, 2},
      {{kismet("Rings", "int", "19")}, nullptr, 2},
      {{kismet("Rings", "int", "20")}, nullptr, 3},
      {{kismet("Rings", "int", "28")}, nullptr, 3},
      {{kismet("Rings", "int", "30")}, nullptr, 3},
      {{kismet("Rings", "int", "31")}, nullptr, 3},
      {{}, kDestroyed, 0}}},
    // Speed Jump Rings 2 starts from its display timer; its splits are volumes.
    {"SJR2StartsOnTheTimersZeroAndResetsOnLeaving", "sjr2",
     {kismet("displaytimer", "string", "01:07")},
     {{{kismet("displaytimer", "string", "00:00")}, nullptr, 1},
      {{kismet("displaytimer", "string", "00:03")}, nullptr, 1},
      {{}, kDestroyed, 0},
      {{kismet("displaytimer", "string", "00:00")}, nullptr, 1},
      {{}, kResetShot, 0}}},
    // Speed Jump Rings 3: each level step, then the return from 14 to 1.
    {"SJR3FullRun", "sjr3",
     {kismet("displaytimer", "string", "01:07"), kismet("Level", "int", "1")},
     concat({{{{kismet("displaytimer", "string", "00:01")}, nullptr, 0},
              {{kismet("displaytimer", "string", "00:00")}, nullptr, 1}},
             counting("Level", 2, 14, 2),
             {{{kismet("Level", "int", "1")}, nullptr, 15}, {{}, kDestroyed, 0}}})},
    // A checkpoint loaded mid-run writes the level: practice, not progress.
    {"SJR3CheckpointsDoNotSplit", "sjr3",
     {kismet("displaytimer", "string", "01:07"), kismet("Level", "int", "1")},
     {{{kismet("displaytimer", "string", "00:00")}, nullptr, 1},
      {{kismet("Level", "int", "2")}, nullptr, 2},
      {{"speedrun_maptools_sjr3_cp3"}, nullptr, 2},
      {{}, nullptr, 2},
      {{kismet("Level", "int", "4")}, nullptr, 3}}},
    {"SJR3ThirteenToOneDoesNotEnd", "sjr3",
     {kismet("displaytimer", "string", ""), kismet("Level", "int", "1")},
     concat({{{{kismet("displaytimer", "string", "00:00")}, nullptr, 1}},
             counting("Level", 2, 13, 2),
             {{{kismet("Level", "int", "1")}, nullptr, 13}}})},
};

// Names each test after its row instead of its index, so a failure shows which rule broke and rows
// can be added or moved without renaming the others.
INSTANTIATE_TEST_SUITE_P(Maps, KismetSplitterRules, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
