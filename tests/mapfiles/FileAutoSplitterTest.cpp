// What each word of a map file's rules means in a running game: variables, boxes, events,
// segment scopes, writes on events, and at most one split per report.
#include "mapfiles/FileAutoSplitterComponent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "EmbeddedLiveSplit.h"
#include "MapFilesInHost.h"
#include "NetcodeInHost.h"
#include "OverlayInput.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

// Plays map files in a simulated host and compares the results with what their lines say: commands
// that reach an embedded LiveSplit server, text on the live view, relayed decisions and messages
// in the log. A test writes a file, reloads the map files, enters the map and enables its
// splitter, in that order, and then plays console commands. The rule cases and the tests of
// displayed text share a fixture that connects to the server, while the relay and write fixtures
// start none. Rule and write cases come from tables of scripts, so a new case is mostly a new row.
struct RuleCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // characters GoogleTest accepts there. It also labels the script when it runs.
    const char* name;
    // The map's rule lines (3 splits), its variables before the splitter is enabled, and the
    // script played after, with its own checks.
    std::string rules;
    // May be empty, because the test appends its own ticks. A variable left out here does not
    // exist when the splitter is enabled, which some cases rely on.
    std::string setup;
    // Each "expect livesplit" covers what arrived since the one before it, and "-" stands for
    // nothing. That is why a case can ask for "starttimer" and, a step later, for "-".
    std::string script;
};

// The host and the parameter are separate bases, so that a fixture derived from this one can also
// serve plain tests that have no parameter.
class FileRules : public testing_support::MapFilesInHost,
                  public ::testing::WithParamInterface<RuleCase> {
  protected:
    // The base goes first because the server is built on its host. The connection is confirmed
    // before a case begins, so a case that sees no commands cannot be blamed on a missing
    // connection.
    void SetUp() override {
        MapFilesInHost::SetUp();
        server = testing_support::StartEmbeddedLiveSplit(*host);
        // Matches the "splits 3" that the rule cases write, so that the third split also ends the
        // timer, as in "expect timer Ended 3".
        run("livesplit_segments 3");
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
    }
    // GoogleTest destroys the fixture after TearDown, so the server still exists while the plugin
    // disconnects.
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }

    // Declared in the derived class, so it is destroyed before the base's host, on which it was
    // started.
    std::unique_ptr<livesplit::LiveSplitServer> server;
};

// The order matters: a file that does not parse stops the test at the load check, and the
// variables are given their first values before the splitter is enabled.
TEST_P(FileRules, DecideAsWritten) {
    const RuleCase& rule = GetParam();
    writeMapFile("rules.cfg", "title \"Rules\"\nkey rules\nsplits 3\n" + rule.rules);
    reload();
    ASSERT_TRUE(logged("Map files: loaded 1 map.")) << log();
    run("sim_map rules");
    // The ticks run even with an empty setup. They let the starting values settle, so that the
    // script's first write is a change from them.
    const auto result = host->console().runScriptText(rule.setup + "sim_tick 3\n", "setup");
    ASSERT_TRUE(result.ok) << result.error;
    enable("rules");
    // The checks are inside the script, so a failed expectation shows up as a script that is not
    // ok, with its error and the log printed.
    const auto played = host->console().runScriptText(rule.script, rule.name);
    EXPECT_TRUE(played.ok) << played.error << "\n" << log();
}

// Variables are followed by ticks before a check, while events are checked at once. In the
// steps_up case the target 10*segment is 10 in segment 1 and 20 in segment 2: going from 1
// straight to 10 does not split, 9 to 10 does, and so does 19 to 20 later. The course of 3 ignores
// the jump from 1 to 3, then splits on 1 to 2, 2 to 3 and 3 back to 1. In the turned box the car
// stops 140 from the centre along y, too far for the size of 20 but within the 300 that the turn
// brings there.
INSTANTIATE_TEST_SUITE_P(
    Vocabulary, FileRules,
    ::testing::Values(
        RuleCase{"OneSplitPerReportAndBecomesOnlyOnTheChange",
                 "start bool Go changes from false to true\nsplit int A becomes 5\n"
                 "split int B becomes 5\n",
                 "sim_kismet Go bool false\nsim_kismet A int 0\nsim_kismet B int 0\n",
                 "sim_kismet Go bool true\nsim_tick 3\nexpect livesplit starttimer\n"
                 "sim_kismet A int 5\nsim_kismet B int 5\nsim_tick 3\nexpect livesplit split\n"
                 "sim_tick 3\nexpect livesplit -\n"},
        RuleCase{"FloatsCrossThresholds",
                 "start float F rises_past 1.5\nsplit float F falls_past -2\n",
                 "sim_kismet F float 0\n",
                 "sim_kismet F float 1.25\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet F float 1.5\nsim_tick 3\nexpect livesplit starttimer\n"
                 "sim_kismet F float -1.5\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet F float -2.5\nsim_tick 3\nexpect livesplit split\n"},
        RuleCase{"StepsUpToAValueOfTheSegment",
                 "start int R becomes 1\nsplit segments 1-2 int R steps_up to 10*segment\n",
                 "sim_kismet R int 0\n",
                 "sim_kismet R int 1\nsim_tick 3\nexpect livesplit starttimer\n"
                 "sim_kismet R int 10\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet R int 9\nsim_tick 3\nsim_kismet R int 10\nsim_tick 3\n"
                 "expect livesplit split\n"
                 "sim_kismet R int 11\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet R int 19\nsim_tick 3\nsim_kismet R int 20\nsim_tick 3\n"
                 "expect livesplit split\n"},
        RuleCase{"CourseStepsThenWrapsToTheFirstLevel",
                 "start bool Go becomes true\nsplit int L course 3\n",
                 "sim_kismet Go bool false\nsim_kismet L int 1\n",
                 "sim_kismet Go bool true\nsim_tick 3\nexpect livesplit starttimer\n"
                 "sim_kismet L int 3\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet L int 1\nsim_tick 3\nsim_kismet L int 2\nsim_tick 3\n"
                 "sim_kismet L int 3\nsim_tick 3\nsim_kismet L int 1\nsim_tick 3\n"
                 "expect livesplit split,split,split\nexpect timer Ended 3\n"},
        RuleCase{"EventsResetEvenBeforeTheRun",
                 "start string S changes\nsplit event goal\nreset event reset_shot\n",
                 "sim_kismet S string a\n",
                 "sim_reset_shot\nexpect livesplit reset\n"
                 "sim_kismet S string b\nsim_tick 3\nexpect livesplit starttimer\n"
                 "sim_goal\nexpect livesplit split\n"
                 "sim_reset_shot\nexpect livesplit reset\n"},
        RuleCase{"TheLocalCarOrAnyCarInATurnedBox",
                 "start local_car_in 100 0 0 50 50 50 0\n"
                 "split segment 1 any_car_in 0 1000 0 300 20 100 16384\n",
                 "",
                 "sim_player_add 7 Other 0 2000 0\nsim_tick 3\nexpect livesplit -\n"
                 "sim_car 120 0 0\nsim_tick 3\nexpect livesplit starttimer\n"
                 "sim_player_move 7 0 1140 0\nsim_tick 3\nexpect livesplit split\n"},
        RuleCase{"ScopesAndWritesOnEvents",
                 "on goal set int G 7\nstart event popup\nsplit segment 2 event goal\n"
                 "split segment 1 event ball_explodes\nsplit segment 3 event popup\n"
                 "reset segment 4 event goal\n",
                 "sim_kismet G int 0\n",
                 "sim_popup\nexpect livesplit starttimer\n"
                 "sim_goal\nexpect livesplit -\nsim_tick 3\nexpect kismet G 7\n"
                 "sim_ball_explode\nexpect livesplit split\n"
                 "sim_goal\nexpect livesplit split\n"
                 "sim_popup\nexpect livesplit split\nexpect timer Ended 3\n"
                 "sim_goal\nexpect livesplit reset\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A variable the map does not have, or has as another kind, holds no value: no test is true
// on it, its first value is not a change, and the live view says why the rule cannot hold.
INSTANTIATE_TEST_SUITE_P(
    NoValue, FileRules,
    ::testing::Values(
        RuleCase{"AVariableThatAppearsDidNotChange",
                 "start event popup\nsplit int C changes from 0 to 1\n", "",
                 "sim_popup\nexpect livesplit starttimer\n"
                 "sim_kismet C int 1\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet C int 0\nsim_tick 3\nsim_kismet C int 1\nsim_tick 3\n"
                 "expect livesplit split\n"},
        RuleCase{"ARemovedVariableDoesNotFall", "start event popup\nsplit int K falls_past 3\n",
                 "sim_kismet K int 5\n",
                 "sim_popup\nexpect livesplit starttimer\n"
                 "sim_kismet_remove K\nsim_tick 3\nexpect livesplit -\n"
                 "ui_open\nui_pick_map rules Rules\n"
                 "expect ui_text K falls to 3 or below (K does not exist)\n"},
        RuleCase{"AppearingAsOneIsNoStep", "start event popup\nsplit int S steps_up\n", "",
                 "sim_popup\nexpect livesplit starttimer\n"
                 "sim_kismet S int 1\nsim_tick 3\nexpect livesplit -\n"
                 "sim_kismet S int 2\nsim_tick 3\nexpect livesplit split\n"},
        RuleCase{"AnotherKindHoldsNoValue", "start event popup\nsplit int Stage changes\n",
                 "sim_kismet Stage float 1\n",
                 "sim_popup\nexpect livesplit starttimer\n"
                 "sim_kismet Stage float 2\nsim_tick 3\nexpect livesplit -\n"
                 "ui_open\nui_pick_map rules Rules\n"
                 "expect ui_text Stage changes (Stage is a float; the rule reads an int)\n"},
        RuleCase{"AReloadedMapIsNoStart",
                 "start bool Go changes\nsplit event goal\nreset_map reload\n",
                 "sim_kismet Go bool false\n",
                 "sim_kismet Go bool true\nsim_tick 3\nexpect livesplit starttimer\n"
                 "speedrun_maptools_rules_reset\nsim_wait 3\nexpect livesplit reset\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Borrows the connected fixture for tests with files of their own. These are plain TEST_F tests
// without a parameter, so they must not call GetParam.
class FileTexts : public FileRules {};

// The file has one split although the fixture gave the timer three segments, so the "1 of 1" on
// the view is the map's count and not the timer's.
TEST_F(FileTexts, TheLiveViewCountsSplitsAndSaysWhenARunWasComplete) {
    writeMapFile("one.cfg",
                 "title \"One\"\nkey one\nsplits 1\nstart event popup\nsplit event goal\n"
                 "reset event reset_shot\n");
    reload();
    run("sim_map one");
    enable("one");
    run("ui_open");
    run("ui_pick_map one One");
    run("expect ui_text Waiting for the start (1 split).");
    run("sim_popup");
    run("sim_goal");
    run("expect ui_text Run complete: 1 of 1 split.");
    run("sim_reset_shot");
    // The expected text stops at the open bracket, which leaves the details behind it out of the
    // test.
    run("expect ui_text Last decision: reset after the complete run (");
}

// Uses a shipped file because its description is long enough to need wrapping. Changing that
// description's opening words in the file also means changing the text expected here.
TEST_F(FileTexts, DescriptionsWrapInsideTheWindow) {
    std::ifstream example(std::string(SPLITWRIGHT_MAPS_DIR) + "/lighthouse-loop.cfg");
    // Copies the whole stream, with the empty braces standing for the end iterator. The copy goes
    // under another file name, but the key inside it is still the one that sim_map and enable
    // need.
    writeMapFile("lighthouse.cfg", std::string(std::istreambuf_iterator<char>(example), {}));
    reload();
    run("sim_map lighthouse");
    enable("lighthouse");
    run("ui_open");
    run("ui_pick_map lighthouse \"Lighthouse Loop\"");
    run("expect ui_text The timer splits at the end of each stage and at the lamp");
    testing_support::OverlayInput input{*host};
    // A frame is drawn before measuring, so that the overflow is that of the window with this map
    // picked.
    input.frame();
    EXPECT_LE(input.overflow("Splitwright"), 0.0f);
}

// However many rules a segment has, its line names a few and counts the rest.
TEST_F(FileTexts, TheLiveViewNamesSixRulesOfASegmentAndCountsTheRest) {
    // Two splits, so that one segment has many rules and the other a single one to compare with.
    std::string file = "title \"Many\"\nkey many\nsplits 2\nstart event popup\n";
    for (int i = 0; i < 10; ++i) {
        // The boxes differ in x alone, from 0 to 9000, so a number in the text tells which rule
        // was named.
        file += "split segment 1 local_car_in " + std::to_string(i * 1000) + " 0 0 10 10 10 0\n";
    }
    writeMapFile("many.cfg", file + "split segment 2 int Stage becomes 3\n");
    reload();
    const auto& splitter = *map("many").autoSplitter;
    const std::string first = splitter.DescribeSegmentEnd(1);
    // The sixth box, at x 5000, is the last one named. Ten rules less six leaves the four that are
    // counted.
    EXPECT_NE(first.find("(5000, 0, 0) or 4 more rules of the file"), std::string::npos) << first;
    // The seventh box must be part of the count and not be named as well.
    EXPECT_EQ(first.find("(6000, 0, 0)"), std::string::npos) << first;
    // A segment whose rules all fit gets no count at all.
    EXPECT_EQ(splitter.DescribeSegmentEnd(2).find("more rules"), std::string::npos);
}

class FileRelay : public testing_support::MapFilesInHost {
  protected:
    void SetUp() override {
        MapFilesInHost::SetUp();
        testing_support::LoadNetcodeStandIn(
            *host, *plugin,
            [this](const std::string&, const std::string& content) { relayed.push_back(content); });
    }

    // Shared by both passes of the test below, which has to empty it in between.
    std::vector<std::string> relayed;
};

TEST_F(FileRelay, OnlyAFileThatSaysSoRelaysItsDecisions) {
    // Both settings run in one host, so each pass has to clean up for the next. Apart from the
    // relay word the two files are the same.
    for (const char* relay : {"yes", "no"}) {
        SCOPED_TRACE(relay);
        relayed.clear();
        writeMapFile("relay.cfg", std::string("title \"Relay\"\nkey relay\nsplits 1\nrelay ") +
                                      relay +
                                      "\nstart event popup\nsplit event goal\n"
                                      "reset event reset_shot\n");
        reload();
        run("sim_map relay");
        enable("relay");
        run("sim_popup");
        run("sim_goal");
        run("sim_reset_shot");
        // With "no" the same three events still happen, but the list must stay empty. Comparing
        // whole lists also catches a decision sent twice or out of order.
        const std::vector<std::string> expected =
            std::string(relay) == "yes" ? std::vector<std::string>{"Start", "Split", "Reset"}
                                        : std::vector<std::string>{};
        EXPECT_EQ(relayed, expected);
        // Switches the splitter off and leaves the map, so that the next pass enters and enables
        // it anew with the rewritten file.
        map("relay").autoSplitter->isEnabled = false;
        run("sim_leave");
    }
}

}  // namespace

namespace {

// Where a file's writes are, and the command that makes them.
struct WriteCase {
    // Used as the last part of the test's name.
    const char* name;
    // Goes in front of each " set ..." step, which makes lines such as "checkpoint 2 set int
    // Missing 1".
    const char* prefix;
    // Contains the key of the file where the command belongs to a map: the "w" in
    // speedrun_maptools_w_cp2 is the key that the test writes.
    const char* command;
};

class FileWrites : public testing_support::MapFilesInHost,
                   public ::testing::WithParamInterface<WriteCase> {
  protected:
    // Counts places in the whole log since the host started, so numbers add up over a test. The
    // search resumes one character after each hit, so overlapping hits would count too.
    size_t count(const std::string& text) const {
        size_t found = 0;
        for (size_t at = log().find(text); at != std::string::npos; at = log().find(text, at + 1)) {
            ++found;
        }
        return found;
    }
};

// Follows the same three writes through four stages: outside the map, inside it with one variable
// missing and one of another kind, repeated, and after the missing one appears.
TEST_P(FileWrites, AWriteThatFindsNoVariableOfItsKindIsSaidOnceAndOneThatWritesNever) {
    const auto& [name, prefix, command] = GetParam();
    // One step for each outcome: Missing does not exist, Stage will exist as a float, and Present
    // fits. Present comes last on purpose, to show that the two before it do not stop the rest.
    const std::string steps = std::string(prefix) + " set int Missing 1\n" + prefix +
                              " set int Stage 2\n" + prefix + " set bool Present true\n";
    // Checkpoint 1 needs an action here because the parser refuses a file whose checkpoint 2 has
    // actions while checkpoint 1 has none.
    writeMapFile("w.cfg",
                 "title \"W\"\nkey w\nsplits 1\nstart event goal\nsplit event popup\n"
                 "checkpoint 1 players\n" +
                     steps);
    reload();
    ASSERT_TRUE(logged("Map files: loaded 1 map.")) << log();
    // Outside a match there is no level script to miss a variable in.
    attempt(command);
    run("sim_tick 2");
    EXPECT_EQ(count("does nothing"), 0u) << log();
    run("sim_map w");
    // A float, while the file writes an int, so the name is found but the kind does not match.
    run("sim_kismet Stage float 0");
    run("sim_kismet Present bool false");
    run("sim_tick 2");
    enable("w");
    // Three rounds, because a message that is said once can be told from a repeated one only by
    // repeating the write.
    for (int time = 0; time < 3; ++time) {
        run(command);
        run("sim_tick 2");
    }
    run("expect kismet Present true");
    // Checks the full message with file name, step and reason. The next check shows that Stage
    // gets a message of its own and is not silenced by this one.
    EXPECT_EQ(count("Map files: w.cfg: set int Missing does nothing: the map has no int variable "
                    "of that name (said once)."),
              1u)
        << log();
    EXPECT_EQ(count("set int Stage does nothing"), 1u) << log();
    EXPECT_EQ(count("Present does nothing"), 0u) << log();
    // Once the variable exists, the same step must write it: having been reported does not switch
    // a step off.
    run("sim_kismet Missing int 0");
    run(command);
    run("sim_tick 2");
    run("expect kismet Missing 1");
    // Still the two earlier messages, one for Missing and one for Stage. The write that now works
    // adds none.
    EXPECT_EQ(count("does nothing"), 2u) << log();
}

// The three places a file can write from. Prefix and command must name the same place, as
// "checkpoint 2" and "cp2" do, or the steps would not run.
INSTANTIATE_TEST_SUITE_P(
    Steps, FileWrites,
    ::testing::Values(WriteCase{"ResetMap", "reset_map", "speedrun_maptools_w_reset"},
                      WriteCase{"Checkpoint", "checkpoint 2", "speedrun_maptools_w_cp2"},
                      WriteCase{"OnEvent", "on reset_shot", "sim_reset_shot"}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return info.param.name; });

}  // namespace
