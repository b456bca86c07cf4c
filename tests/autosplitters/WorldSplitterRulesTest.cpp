// The rules that watch cars and game events: the tomb, Minigolf, Speed Jump Rings 2's
// volumes and the tutorials.
#include <gtest/gtest.h>

#include "MapsInHost.h"
#include "autosplitters/OrvelsEgyptianTombAutoSplitterComponent.h"
#include "autosplitters/TutorialAdvancedAutoSplitterComponent.h"
#include "autosplitters/TutorialBasicAutoSplitterComponent.h"

namespace {

// Names of game functions that the tests hand to report along with a splitter, to stand for the
// game calling them. The tests then read the splitter's segment: 0 is no run, 1 the first segment
// of a run, and each split adds one.
constexpr const char* kDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
constexpr const char* kInitGame = "Function TAGame.GameEvent_Soccar_TA.InitGame";
constexpr const char* kExplode = "Function TAGame.Ball_TA.Explode";
constexpr const char* kPopup = "Function TAGame.GFxShell_TA.ShowModalObject";
constexpr const char* kResetShot = "Function TAGame.GameEvent_TA.PlayerResetTraining";
constexpr const char* kBeginPlay = "Function TAGame.GameInfo_Tutorial_TA.PostBeginPlay";
constexpr const char* kGoal = "Function GameEvent_Tutorial_Basic_TA.Active.HandleHitGoal";
constexpr const char* kTutorialDestroyed = "Function TAGame.GameEvent_Tutorial_TA.Destroyed";

class WorldSplitterRules : public testing_support::MapsInHost {
  protected:
    // Sets the map's ankh count and ticks once, so the splitter has met the new value before the
    // test reads its segment.
    void ankh(AutoSplitterComponent& tomb, int value) {
        run("sim_kismet ankh int " + std::to_string(value));
        tick(tomb);
    }
};

TEST_F(WorldSplitterRules, TombAnkhsFromTheLargestIntNeitherOverflowNorSplit) {
    run("sim_map orvelstomb");
    run("sim_kismet ankh int 0");
    auto& tomb = enable<OrvelsEgyptianTombAutoSplitterComponent>("orvelstomb");
    run("sim_car 0 5460 0");
    tick(tomb);
    ASSERT_EQ(tomb.segment, 1);
    // The largest int, where adding to the count or taking the difference to the next one would
    // overflow. The leap from 0 ends one segment only, and the drop to the smallest int ends none.
    ankh(tomb, 2147483647);
    EXPECT_EQ(tomb.segment, 2);
    ankh(tomb, -2147483648);
    EXPECT_EQ(tomb.segment, 2);
}

TEST_F(WorldSplitterRules, TombRunWithTwoPlayersWaitsForEveryStartingPlayersEnding) {
    run("sim_map orvelstomb");
    run("sim_kismet ankh int 0");
    run("sim_player_add 7 Other 0 0 0");
    auto& tomb = enable<OrvelsEgyptianTombAutoSplitterComponent>("orvelstomb");
    run("sim_car 0 5459.9 0");
    tick(tomb);
    EXPECT_EQ(tomb.segment, 0);
    run("sim_car 0 5460 0");  // exactly on the barrier
    tick(tomb);
    ASSERT_EQ(tomb.segment, 1);
    // The players present at the start are recorded, each not yet at the ending; the run's last
    // split waits for all of them.
    EXPECT_EQ(tomb.playerReachedEnding, (std::map<int32_t, bool>{{1, false}, {7, false}}));
    run("sim_player_add 9 Late 0 0 0");  // joined after the start: not waited for

    ankh(tomb, 4);
    ankh(tomb, 10);  // a jump ends segment 1 only
    EXPECT_EQ(tomb.segment, 2);
    // Ten is already on the counter, so setting it again is no change and ends nothing. The step
    // to 11 is a change and ends segment 2.
    ankh(tomb, 10);
    EXPECT_EQ(tomb.segment, 2);
    ankh(tomb, 11);
    EXPECT_EQ(tomb.segment, 3);
    for (int value : {15, 20, 25, 30}) {
        ankh(tomb, value);
    }
    ASSERT_EQ(tomb.segment, 7);

    run("sim_player_move 7 25480 -7000 0");  // on the room's edge: outside
    tick(tomb);
    EXPECT_EQ(tomb.segment, 7);
    // Player 7 enters the room while the local car stays away: one player inside is enough to end
    // segment 7.
    run("sim_player_move 7 25481 -7000 0");
    tick(tomb);
    ASSERT_EQ(tomb.segment, 8);

    // Only the local player has reached the ending height here, so segment 8 goes on until player
    // 7 gets there too. Player 9 never does and does not hold the run up.
    run("sim_car 0 0 10451");
    tick(tomb);
    EXPECT_EQ(tomb.segment, 8);
    run("sim_car 0 0 100");  // coming down again keeps the mark
    run("sim_player_move 7 0 0 10451");
    tick(tomb);
    EXPECT_EQ(tomb.segment, 9);
    tick(tomb);
    EXPECT_EQ(tomb.segment, 9);
}

TEST_F(WorldSplitterRules, TombWithoutAServerGameEventOnlyResets) {
    run("sim_map orvelstomb client");
    run("sim_kismet ankh int 0");
    auto& tomb = enable<OrvelsEgyptianTombAutoSplitterComponent>("orvelstomb");
    // Each of these would move a run on with the server's game event.
    run("sim_car 0 9000 0");
    tick(tomb);
    EXPECT_EQ(tomb.segment, 0) << "past the start barrier";
    // The segment is set by hand to put the splitter where each rule would apply, since no run can
    // start here.
    tomb.segment = 1;
    ankh(tomb, 5);
    EXPECT_EQ(tomb.segment, 1) << "five ankhs";
    tomb.segment = 7;
    run("sim_car 26000 -7000 0");
    tick(tomb);
    EXPECT_EQ(tomb.segment, 7) << "in the secret room";
    // A mark left over from a run, to show that the reset empties the map as well as the segment.
    tomb.playerReachedEnding = {{1, true}};
    report(tomb, kDestroyed);
    EXPECT_EQ(tomb.segment, 0);
    EXPECT_TRUE(tomb.playerReachedEnding.empty());
}

TEST_F(WorldSplitterRules, TombSecretRoomExcludesEveryEdge) {
    run("sim_map orvelstomb");
    run("sim_kismet ankh int 0");
    auto& tomb = enable<OrvelsEgyptianTombAutoSplitterComponent>("orvelstomb");
    struct Point {
        float x, y;
        bool inside;
    };
    // Each edge exactly, and a step inside it; the other coordinate mid-room.
    for (const Point& at :
         {Point{25480, -7000, false}, Point{25480.5f, -7000, true}, Point{26710, -7000, false},
          Point{26709.5f, -7000, true}, Point{26000, -8080, false}, Point{26000, -8079.5f, true},
          Point{26000, -5920, false}, Point{26000, -5920.5f, true}}) {
        SCOPED_TRACE(std::to_string(at.x) + ", " + std::to_string(at.y));
        // A point inside moves the segment on to 8, so each row starts from 7 again.
        tomb.segment = 7;
        run("sim_car " + std::to_string(at.x) + " " + std::to_string(at.y) + " 0");
        tick(tomb);
        EXPECT_EQ(tomb.segment, at.inside ? 8 : 7);
    }
}

// The store is read by the splitter on every car's input report and refreshed by the store
// after it: a change made between two ticks reaches the splitter on the next car's report,
// which with one car is the next tick's.
TEST_F(WorldSplitterRules, AChangeReachesTheSplitterOnTheSameTickWhateverTheCarCount) {
    struct Case {
        int cars;
        int ticksUntilSeen;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{8, 1}}) {
        SCOPED_TRACE(std::to_string(c.cars) + " cars");
        run("sim_map orvelsgiant");
        run("sim_kismet Timing bool false");
        run("sim_kismet Level int 1");
        // The local car is player 1, so added players count from 2 and the row's number is the
        // total.
        for (int id = 2; id <= c.cars; ++id) {
            run("sim_player_add " + std::to_string(id) + " Player" + std::to_string(id));
        }
        auto& splitter = enable("orvelsgiant");
        ticks(3);
        run("sim_kismet Timing bool true");
        // With one car, tick 1 reads the old value before the store refreshes, and tick 2 reads
        // the new one. With two, the second car's report already follows the refresh, so one tick
        // is enough. The check before each tick shows the change is not seen early.
        for (int tick = 1; tick <= c.ticksUntilSeen; ++tick) {
            EXPECT_EQ(splitter.segment, 0) << "before tick " << tick;
            ticks(1);
        }
        EXPECT_EQ(splitter.segment, 1);
        run("sim_kismet Level int 2");
        ticks(c.ticksUntilSeen);
        EXPECT_EQ(splitter.segment, 2);
        // A write of the plugin's own in the middle of a tick, after the first car's report,
        // is seen from the next car's report on, as any change is.
        run("speedrun_maptools_orvelsgiant_cp3");  // queued: runs after the tick's cars
        ticks(c.ticksUntilSeen);
        EXPECT_EQ(splitter.segment, 2) << "a checkpoint is not progress";
        run("sim_leave");
        EXPECT_EQ(splitter.segment, 0);
        // The next row gets the same splitter, so it is switched off to be enabled afresh on the
        // newly loaded map.
        splitter.isEnabled = false;
    }
}

// With no splitter on the store reads nothing; a splitter switched on after such ticks starts
// from the values of the tick it was switched on in, and sees each change on the same tick as
// a splitter that was on all along.
TEST_F(WorldSplitterRules, ASplitterSwitchedOnAfterIdleTicksSeesChangesOnTheSameTicks) {
    struct Case {
        int cars;
        int ticksUntilSeen;
    };
    for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{8, 1}}) {
        SCOPED_TRACE(std::to_string(c.cars) + " cars");
        run("sim_map orvelsgiant");
        run("sim_kismet Timing bool false");
        run("sim_kismet Level int 1");
        for (int id = 2; id <= c.cars; ++id) {
            run("sim_player_add " + std::to_string(id) + " Player" + std::to_string(id));
        }
        auto& splitter = *map("orvelsgiant").autoSplitter;
        ticks(3);
        run("sim_kismet Timing bool true");  // before the splitter: not a change it sees
        ticks(2);
        EXPECT_FALSE(splitter.kismet->IsCurrent()) << "nothing read while nobody needs it";
        enable("orvelsgiant");
        ticks(3);
        EXPECT_EQ(splitter.segment, 0);
        // Timing was already true when the splitter came on, so it has to go false first for the
        // next true to be a change.
        run("sim_kismet Timing bool false");
        ticks(3);
        run("sim_kismet Timing bool true");
        for (int tick = 1; tick <= c.ticksUntilSeen; ++tick) {
            EXPECT_EQ(splitter.segment, 0) << "before tick " << tick;
            ticks(1);
        }
        EXPECT_EQ(splitter.segment, 1);
        run("sim_kismet Level int 2");
        ticks(c.ticksUntilSeen);
        EXPECT_EQ(splitter.segment, 2);
        splitter.isEnabled = false;
        ticks(1);
        EXPECT_FALSE(splitter.kismet->IsCurrent()) << "the last reader went";
        // The splitter is already off when the map is left, so the segment is put back by hand for
        // the next row, which expects 0.
        splitter.segment = 0;
        run("sim_leave");
    }
}

TEST_F(WorldSplitterRules, MinigolfStartsOnTheFirstMovementAfterTheMatchBegins) {
    run("sim_map minigolf");
    auto& golf = enable("minigolf");
    run("sim_car_velocity 0 0 1");
    tick(golf);
    EXPECT_EQ(golf.segment, 0) << "enabled mid-match: waits for the next one";
    report(golf, kInitGame);
    run("sim_car_velocity 0 0 0");
    tick(golf);
    EXPECT_EQ(golf.segment, 0);
    // There is no minimum speed to reach: a thousandth of a unit starts the run, where exactly
    // zero did not.
    run("sim_car_velocity 0 0.001 0");
    tick(golf);
    ASSERT_EQ(golf.segment, 1);
    // Nine goals take the run from segment 1 to 10; a tenth explosion changes nothing.
    for (int goal = 1; goal <= 9; ++goal) {
        report(golf, kExplode);
        EXPECT_EQ(golf.segment, goal + 1);
    }
    report(golf, kExplode);
    EXPECT_EQ(golf.segment, 10);
    report(golf, kDestroyed);
    EXPECT_EQ(golf.segment, 0);
    run("sim_car_velocity 5 0 0");
    tick(golf);
    EXPECT_EQ(golf.segment, 0) << "the match is over";
}

TEST_F(WorldSplitterRules, SpeedJumpRings2PassesItsVolumesOnlyInOrder) {
    run("sim_map sjr2");
    run("sim_kismet displaytimer string 01:07");
    auto& sjr2 = enable("sjr2");
    run("sim_kismet displaytimer string 00:00");
    tick(sjr2);
    ASSERT_EQ(sjr2.segment, 1);
    // The segment is set by hand to skip the earlier volumes. Standing in volume 5 during segment
    // 3 must not split; only volume 3 ends it.
    sjr2.segment = 3;
    run("sim_car 40434 9489 7712");  // inside volume 5
    tick(sjr2);
    EXPECT_EQ(sjr2.segment, 3);
    run("sim_car 26619 -37756 12944");  // volume 3
    tick(sjr2);
    EXPECT_EQ(sjr2.segment, 4);
    sjr2.segment = 10;
    // Segment 10 ends at a volume, so the popup is ignored until the car has been there. The same
    // popup then ends segment 11.
    report(sjr2, kPopup);
    EXPECT_EQ(sjr2.segment, 10);
    run("sim_car -28747 8828 7200");
    tick(sjr2);
    EXPECT_EQ(sjr2.segment, 11);
    report(sjr2, kPopup);
    EXPECT_EQ(sjr2.segment, 12);
    report(sjr2, kResetShot);
    EXPECT_EQ(sjr2.segment, 0);
    // The reset empties the display value. Without that, the next 00:00 would equal the old one
    // and could not start a run as a change.
    run("expect kismet displaytimer \"\"");
    tick(sjr2);
    run("sim_kismet displaytimer string 00:00");
    tick(sjr2);
    EXPECT_EQ(sjr2.segment, 1) << "the cleared display counts as a change again";
}

// A car's yaw with what the popup should do at it: start a run from segment 0, and end segment 6.
struct YawCase {
    int yaw;
    bool starts;
    bool endsAtSix;
};

class BasicTutorialYaw : public testing_support::MapsInHost,
                         public ::testing::WithParamInterface<YawCase> {};

TEST_P(BasicTutorialYaw, WelcomePopupStartsAndFinalPopupSplitsByFacing) {
    run("sim_tutorial basic");
    auto& basic = enable<TutorialBasicAutoSplitterComponent>("tutorialbasic");
    report(basic, kBeginPlay);
    run("sim_car 0 0 17 0 " + std::to_string(GetParam().yaw) + " 0");
    report(basic, kPopup);
    EXPECT_EQ(basic.segment, GetParam().starts ? 1 : 0);
    // Set by hand whether or not the first popup started a run, so both rules are tested at the
    // same yaw.
    basic.segment = 6;
    report(basic, kPopup);
    EXPECT_EQ(basic.segment, GetParam().endsAtSix ? 7 : 6);
}

// Starting needs a yaw from 16000 to 16600, both included. The final popup splits everywhere but
// strictly between them, so the two bounds themselves satisfy both rules and 16300 only the first.
INSTANTIATE_TEST_SUITE_P(Bounds, BasicTutorialYaw,
                         ::testing::Values(YawCase{15999, false, true}, YawCase{16000, true, true},
                                           YawCase{16300, true, false}, YawCase{16600, true, true},
                                           YawCase{16601, false, true}));

TEST_F(WorldSplitterRules, BasicTutorialSplitsOnFiveGoalsAndIgnoresEventsBeforeBeginPlay) {
    run("sim_tutorial basic");
    auto& basic = enable<TutorialBasicAutoSplitterComponent>("tutorialbasic");
    run("sim_car 0 0 17 0 16384 0");
    report(basic, kPopup);
    EXPECT_EQ(basic.segment, 0) << "enabled while the tutorial runs: waits for it to begin";
    report(basic, kBeginPlay);
    report(basic, kGoal);
    EXPECT_EQ(basic.segment, 0);
    report(basic, kPopup);
    ASSERT_EQ(basic.segment, 1);
    // Six goals for five splits: the run goes from segment 1 to 6, and the sixth goal finds
    // nothing left to end.
    for (int goal = 1; goal <= 6; ++goal) {
        report(basic, kGoal);
    }
    EXPECT_EQ(basic.segment, 6);
    report(basic, kTutorialDestroyed);
    EXPECT_EQ(basic.segment, 0);
    EXPECT_FALSE(basic.isInTutorial);
}

TEST_F(WorldSplitterRules, AdvancedTutorialCountsGoalsOfSectionsFourAndFive) {
    run("sim_tutorial advanced");
    auto& advanced = enable<TutorialAdvancedAutoSplitterComponent>("tutorialadvanced");
    report(advanced, kBeginPlay);
    run("sim_car 0 0 17 0 -32000 0");
    report(advanced, kPopup);
    EXPECT_EQ(advanced.segment, 0);
    run("sim_car 0 0 17 0 -32999 0");
    report(advanced, kPopup);
    ASSERT_EQ(advanced.segment, 1);
    for (int goal = 1; goal <= 3; ++goal) {
        report(advanced, kGoal);
    }
    ASSERT_EQ(advanced.segment, 4);
    // The first three goals each ended a segment. Segment 4 takes five goals, so four leave it
    // running.
    for (int goal = 1; goal <= 4; ++goal) {
        report(advanced, kGoal);
    }
    EXPECT_EQ(advanced.segment, 4) << "the fourth goal of section four does not split";
    report(advanced, kGoal);
    EXPECT_EQ(advanced.segment, 5);
    report(advanced, kGoal);
    report(advanced, kGoal);
    EXPECT_EQ(advanced.segment5GoalsScored, 2);
    // Segment 5 ends on a popup, but only after three goals; with two scored the popup is ignored.
    report(advanced, kPopup);
    EXPECT_EQ(advanced.segment, 5);
    report(advanced, kGoal);
    report(advanced, kPopup);
    EXPECT_EQ(advanced.segment, 6);
    report(advanced, kPopup);
    report(advanced, kGoal);
    EXPECT_EQ(advanced.segment, 6);
    advanced.OnMapReset();
    // Still 3, although another goal was reported in segment 6: the counter only takes goals
    // scored during segment 5.
    EXPECT_EQ(advanced.segment5GoalsScored, 3) << "only the tutorial's end clears the counters";
    report(advanced, kTutorialDestroyed);
    EXPECT_EQ(advanced.segment4GoalsScored, 0);
    EXPECT_EQ(advanced.segment5GoalsScored, 0);
}

// A run after a Reset Map, without leaving the tutorial, counts its goals afresh.
TEST_F(WorldSplitterRules, AdvancedTutorialCountsGoalsAfreshInEveryRun) {
    run("sim_tutorial advanced");
    auto& advanced = enable<TutorialAdvancedAutoSplitterComponent>("tutorialadvanced");
    report(advanced, kBeginPlay);
    run("sim_car 0 0 17 0 -32999 0");
    for (int round = 1; round <= 2; ++round) {
        report(advanced, kPopup);
        ASSERT_EQ(advanced.segment, 1) << "run " << round;
        // Three goals reach segment 4 and five more end it, so both rounds have to stand at
        // segment 5 after eight.
        for (int goal = 1; goal <= 3 + 5; ++goal) {
            report(advanced, kGoal);
        }
        EXPECT_EQ(advanced.segment, 5) << "run " << round;
        // Leaves a goal counted in segment 5 as well. As the test above shows, OnMapReset keeps
        // the counters, so they have to be cleared between it and the next run's counting.
        report(advanced, kGoal);
        advanced.OnMapReset();
    }
}

// No tutorial is loaded and no car placed, so there is no facing to test, and the popup has to
// leave the segment at 0.
TEST_F(WorldSplitterRules, WelcomePopupWithoutALocalCarDoesNotStart) {
    auto& basic = enable<TutorialBasicAutoSplitterComponent>("tutorialbasic");
    report(basic, kBeginPlay);
    report(basic, kPopup);
    EXPECT_EQ(basic.segment, 0);
}

}  // namespace
