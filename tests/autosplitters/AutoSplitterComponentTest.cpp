// The framework every splitter shares: counters, switches, what reaches LiveSplit, the relay
// and the panel, with the stand-in LiveSplit Server on the fixed port.
#include "autosplitters/AutoSplitterComponent.h"

#include <gtest/gtest.h>

#include <vector>

#include "EmbeddedLiveSplit.h"
#include "MapsInHost.h"
#include "NetcodeInHost.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class AutoSplitterFramework : public testing_support::MapsInHost {
  protected:
    void SetUp() override {
        MapsInHost::SetUp();
        // Started after the base SetUp because it needs the running host. The fixture owns the
        // server, so it stays up for the whole test.
        server = testing_support::StartEmbeddedLiveSplit(*host);
    }
    // Some tests never connect, so the outcome of this disconnect is deliberately not looked at.
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }
    // Waits for the log line before returning. Commands decided while there is no connection are
    // dropped, so a test that went on too early would miss some in its expected list.
    void connect() {
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
    }

    std::unique_ptr<livesplit::LiveSplitServer> server;
};

// Follows the counter apart from the messages: start gives 1, the unsent split 2, the sent split
// 3, and reset 0. The second reset is sent although the segment is already 0, so the list ends in
// two resets for one counted run.
TEST_F(AutoSplitterFramework, SwitchedOffSplitsStillCountAndResetAlwaysSends) {
    connect();
    auto& splitter = enable("airhoops");
    splitter.Start(false);
    splitter.isAutoSplitEnabled = false;
    splitter.Split(false);
    EXPECT_EQ(splitter.segment, 2);
    splitter.isAutoSplitEnabled = true;
    splitter.Split(false);
    EXPECT_EQ(splitter.segment, 3);
    splitter.Reset(false);
    splitter.Reset(false);
    EXPECT_EQ(splitter.segment, 0);
    run("expect livesplit starttimer,split,reset,reset");
}

// Switches one command off at a time. The segment still returns to 0 in the last case, where the
// reset itself is not sent.
TEST_F(AutoSplitterFramework, EachSwitchGatesOnlyItsOwnCommandWhileConnected) {
    connect();
    auto& splitter = enable("airhoops");
    struct Case {
        bool start, split, reset;
        const char* sent;
    };
    for (const Case& c :
         {Case{true, true, true, "starttimer,split,reset"}, Case{false, true, true, "split,reset"},
          Case{true, false, true, "starttimer,reset"},
          Case{true, true, false, "starttimer,split"}}) {
        SCOPED_TRACE(c.sent);
        splitter.isAutoStartEnabled = c.start;
        splitter.isAutoSplitEnabled = c.split;
        splitter.isAutoResetEnabled = c.reset;
        splitter.Start(false);
        splitter.Split(false);
        splitter.Reset(false);
        EXPECT_EQ(splitter.segment, 0);
        // Each check uses up the commands it compares: the second case expects just "split,reset"
        // although the first one has already sent three.
        run(std::string("expect livesplit ") + c.sent);
    }
}

TEST_F(AutoSplitterFramework, DisabledSplitterCountsButSendsNothingAndMapResetClearsIt) {
    connect();
    // Taken through map() rather than enable(), so the splitter stays disabled while its methods
    // are called directly.
    auto& splitter = *map("airhoops").autoSplitter;
    splitter.Start(false);
    splitter.Split(false);
    EXPECT_EQ(splitter.segment, 2);
    // The extra words show that the command ignores its arguments. It clears the counter and
    // restarts the map even for a disabled splitter.
    run("speedrun_maptools_airhoops_reset extra words");
    EXPECT_EQ(splitter.segment, 0);
    run("expect game_command servertravel ?");
    // A lone "-" stands for an empty list: the start, the split and the reset above sent nothing.
    run("expect livesplit -");
    enable("airhoops");
    run("speedrun_maptools_airhoops_reset");
    run("expect livesplit reset");
}

// The run reaches segment 2 before there is a connection. Only the split made afterwards arrives,
// yet the counter carries on to 3, so LiveSplit may see a split without the start that came before
// it.
TEST_F(AutoSplitterFramework, NotConnectedNothingIsQueuedForLater) {
    auto& splitter = enable("airhoops");
    splitter.Start(false);
    splitter.Split(false);
    connect();
    splitter.Split(false);
    run("expect livesplit split");
    EXPECT_EQ(splitter.segment, 3);
}

class TombRelay : public AutoSplitterFramework {
  protected:
    void SetUp() override {
        AutoSplitterFramework::SetUp();
        // Loaded after the base SetUp, since it needs both the host and the plugin. The callback
        // captures this and stores each outgoing message as class name and content, such as
        // "[Splitwright]Start".
        testing_support::LoadNetcodeStandIn(
            *host, *plugin, [this](const std::string& className, const std::string& content) {
                relayed.push_back("[" + className + "]" + content);
            });
    }

    std::vector<std::string> relayed;
};

TEST_F(TombRelay, EveryDecisionGoesOutWhateverTheSwitchesAndConnection) {
    // This splitter is not enabled, nothing is connected and its start switch is off, so none of
    // these can be what lets the three words through.
    auto& tomb = *map("orvelstomb").autoSplitter;
    tomb.isAutoStartEnabled = false;
    tomb.Start(true);
    tomb.Split(true);
    tomb.Reset(true);
    EXPECT_EQ(relayed, (std::vector<std::string>{"[Splitwright]Start", "[Splitwright]Split",
                                                 "[Splitwright]Reset"}));
}

TEST_F(TombRelay, LeavingResetsTheOthersOnlyWhenItEndsTheirMatchToo) {
    struct Case {
        const char* map;
        bool relaysReset;
    };
    // The player who holds the match ends it for everyone; a partner leaves it alone.
    for (const Case& c :
         {Case{"sim_map orvelstomb", true}, Case{"sim_map orvelstomb client", false}}) {
        SCOPED_TRACE(c.map);
        // Both cases share one fixture, so the words of the first must go before the second is
        // compared.
        relayed.clear();
        run(c.map);
        auto& tomb = enable("orvelstomb");
        tomb.isAutoStartEnabled = false;
        run("sim_tick 2");
        tomb.Start(true);
        run("sim_leave");
        // The local counter is cleared in both cases; only the word sent to the other players
        // differs. The host's list is Start, Reset and the partner's is just Start.
        EXPECT_EQ(tomb.segment, 0);
        std::vector<std::string> expected{"[Splitwright]Start"};
        if (c.relaysReset) {
            expected.push_back("[Splitwright]Reset");
        }
        EXPECT_EQ(relayed, expected);
    }
}

TEST_F(AutoSplitterFramework, PanelShowsConnectEnableThenTheSwitches) {
    run("ui_open");
    run("ui_pick_map hoops \"Air Dribble Hoops\"");
    // Must fail at this point, because the enable button cannot be clicked until LiveSplit is
    // connected. The same click succeeds a few lines further down.
    EXPECT_FALSE(attempt("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map").ok);
    run("ui_click Map Tools/Auto Splitter/Connect");
    run("expect log Successfully connected");
    run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
    auto& splitter = *map("airhoops").autoSplitter;
    EXPECT_TRUE(splitter.isEnabled);
    run("ui_check Map Tools/Auto Splitter/Auto Split off");
    EXPECT_FALSE(splitter.isAutoSplitEnabled);
    run("ui_check Map Tools/Auto Splitter/Auto Split on");
    run("ui_click Map Tools/Auto Splitter/Disable Auto Splitter For This Map");
    EXPECT_FALSE(splitter.isEnabled);
    EXPECT_EQ(splitter.segment, 0);
}

TEST_F(AutoSplitterFramework, ChoosingAMapSwitchesTheOthersOffWithoutResettingThem) {
    auto& basic = enable("tutorialbasic");
    // Set by hand to a value that a reset would wipe, so finding 4 afterwards proves that the
    // splitter was switched off without one.
    basic.segment = 4;
    auto& golf = enable("minigolf");
    run("ui_open");
    run("ui_pick_map golf Minigolf");
    EXPECT_FALSE(basic.isEnabled);
    EXPECT_EQ(basic.segment, 4);
    EXPECT_TRUE(golf.isEnabled) << "choosing a map never switches it off";
    // Enabled while golf is the chosen map. Picking golf a second time must still switch this one
    // off.
    auto& sjr1 = enable("sjr1");
    run("ui_pick_map golf Minigolf");
    EXPECT_FALSE(sjr1.isEnabled) << "choosing the chosen map again still counts";
    // Basic was switched off by the first pick. Choosing its map does not turn it on again.
    run("ui_pick_map basic \"Tutorial Basic\"");
    EXPECT_FALSE(basic.isEnabled);
}

}  // namespace

namespace {

TEST_F(AutoSplitterFramework, LiveViewShowsTheSegmentWhatEndsItAndTheLastDecision) {
    connect();
    run("ui_open");
    run("ui_pick_map giant \"Orvel's Giant Rings\"");
    run("sim_map orvelsgiant");
    // Timing is set to false before the splitter is enabled, so that the later change to true is a
    // real step and starts the run.
    run("sim_kismet Timing bool false");
    run("sim_kismet Level int 1");
    run("sim_tick 2");
    run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
    run("expect ui_text Waiting for the start (20 splits).");
    run("expect ui_text Starts when: the map's timer starts (Timing turns true)");
    run("expect ui_text Last decision: none yet");
    run("sim_kismet Timing bool true");
    run("sim_tick 3");
    run("expect ui_text Segment 1 of 20: Level 1");
    run("expect ui_text Ends when: Level steps from 1 to 2");
    // The text is checked only up to the opening bracket; what follows it is left open.
    run("expect ui_text Last decision: start at segment 1 (");
    // With the split switch off, the step from 1 to 2 still moves the view on to the next segment
    // and is recorded as a decision. The final check therefore finds starttimer alone.
    run("ui_check Map Tools/Auto Splitter/Auto Split off");
    run("sim_kismet Level int 2");
    run("sim_tick 3");
    run("expect ui_text Ends when: Level steps from 2 to 3");
    run("expect ui_text , its switch is off");
    EXPECT_TRUE(
        map("orvelsgiant").autoSplitter->GetLastDecision().starts_with("split at segment 1 ("));
    run("expect livesplit starttimer");
}

}  // namespace

// The tutorials and Minigolf start only in a match that begins while they are enabled. Enabled
// later, the panel says how to start a run, and Reset Map begins the match again.
TEST_F(AutoSplitterFramework, EnabledAfterItsMatchBeganThePanelSaysResetMapToStart) {
    // One map and what it takes to start a run there. The filter and title pick it in the panel,
    // the key finds its splitter, and the start lines are played twice: once in vain and once
    // after Reset Map.
    struct Case {
        const char* enter;
        const char* filter;
        const char* title;
        const char* key;
        std::vector<const char*> start;
    };
    const Case cases[] = {
        {"sim_tutorial basic",
         "basic",
         "Tutorial Basic",
         "tutorialbasic",
         {"sim_car 0 -4667 17 -100 16384 0", "sim_popup"}},
        {"sim_tutorial advanced",
         "advanced",
         "Tutorial Advanced",
         "tutorialadvanced",
         {"sim_car 0 -4667 17 -100 -32500 0", "sim_popup"}},
        {"sim_map minigolf",
         "golf",
         "Minigolf",
         "minigolf",
         {"sim_car_velocity 0 100 0", "sim_tick 2"}},
    };
    connect();
    run("ui_open");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        run(std::string("ui_pick_map ") + c.filter + " \"" + c.title + "\"");
        // The match begins before the splitter is enabled, and this order is the point of the
        // test. Enabled first, the same start lines would be able to start a run.
        run(c.enter);
        run("sim_tick 2");
        run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
        run("sim_tick 2");
        run("expect ui_text Reset Map to start a run");
        auto& splitter = *map(c.key).autoSplitter;
        for (const char* line : c.start) {
            run(line);
        }
        // The start lines were played in full, but the match had already begun when the splitter
        // was switched on, so no run starts.
        EXPECT_EQ(splitter.segment, 0);

        run(std::string("ui_click Map Tools/") + c.title + "/Reset Map");
        run("sim_tick 2");
        // The match that Reset Map began started with the splitter enabled, so the flag is cleared
        // and the same lines now reach segment 1.
        EXPECT_FALSE(splitter.startMissed);
        for (const char* line : c.start) {
            run(line);
        }
        EXPECT_EQ(splitter.segment, 1);
        // Reset Map resets the run, and so does the end of the match it restarts.
        run("expect livesplit reset,reset,starttimer");
        // Leaving ends the running match and sends one more reset. It is checked here so that it
        // does not turn up in the next map's list.
        run("sim_leave");
        run("sim_tick 2");
        run("expect livesplit reset");
        // Disabled again, so that no splitter is left on when the next map is picked and entered.
        run("ui_click Map Tools/Auto Splitter/Disable Auto Splitter For This Map");
    }
}
