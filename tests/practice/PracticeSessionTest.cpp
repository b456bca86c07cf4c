// Practice mode in the stand-in host: attempts from checkpoints, slots and the start rule,
// timed in ticks by the map's own splitter, with nothing for LiveSplit or the other players;
// the CSV files, the bests read back, a folder that cannot be written, and the ghost.
#include "practice/PracticeSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EmbeddedLiveSplit.h"
#include "MapsInHost.h"
#include "NetcodeInHost.h"
#include "components/WholeFile.h"
#include "livesplit-standin/LiveSplitServer.h"
#include "practice/PracticeCsvFiles.h"

namespace {

// Puts the car where the third segment of sjr2 ends. The splitter sees it on the next tick, so the
// tests run one more tick after it and that tick counts in the time.
constexpr const char* kSectionThreeEnd = "sim_car 26619 -37756 12944";

class PracticeTest : public testing_support::MapsInHost {
  protected:
    void SetUp() override {
        MapsInHost::SetUp();
        // The server is started on the host, so the base fixture has to set that up first.
        server = testing_support::StartEmbeddedLiveSplit(*host);
    }
    // The outcome is ignored, because several tests never connect to LiveSplit.
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }

    PracticeSession& practice() { return plugin->Practice(); }
    int64_t now() const { return plugin->Clock().TotalTicks(); }
    // Speed Jump Rings 2 chosen, entered, practice on, its splitter enabled, LiveSplit there.
    AutoSplitterComponent& practiseSjr2() {
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        selector().selectedMap = 7;
        run("sim_map sjr2");
        // The start rule fires when this timer turns to 00:00, so another value keeps an attempt
        // from starting by itself before the test loads a checkpoint.
        run("sim_kismet displaytimer string 01:07");
        ticks(2);
        run("speedrun_practice 1");
        return enable("sjr2");
    }
    std::filesystem::path csv(const std::string& key) const {
        return PracticeCsvFiles::FolderIn(dir.path()) / (key + ".csv");
    }
    std::string read(const std::filesystem::path& path) const { return wholefile::Read(path).text; }
    // How many console lines hold text.
    size_t count(const std::string& text) const {
        size_t found = 0;
        const std::string all = log();
        // The search goes on one character after each hit, so it ends once no further hit is
        // found.
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) {
            ++found;
        }
        return found;
    }

    std::unique_ptr<livesplit::LiveSplitServer> server;
};

TEST_F(PracticeTest, ASegmentFromACheckpointIsTheTicksFromTheLoadToTheSplit) {
    auto& splitter = practiseSjr2();
    run("speedrun_maptools_sjr2_cp3");
    EXPECT_EQ(splitter.segment, 3);
    const int64_t loaded = now();
    // 777 ticks and the one on which the split is seen make 778, and 778 / 120 gives the 6.483 s
    // expected below.
    ticks(777);
    run(kSectionThreeEnd);
    ticks(1);
    const int64_t split = now();
    ASSERT_EQ(split - loaded, 778);
    EXPECT_TRUE(logged("Practice: Speed Jump Rings 2, segment 3: 6.483 s (first time)\n")) << log();
    EXPECT_EQ(splitter.segment, 4) << "the next segment runs from the split on";
    // LiveSplit is connected here, so an empty record means that practice held the split back, not
    // that there was nowhere to send it.
    run("expect livesplit -");
    const std::string rows = read(csv("sjr2"));
    EXPECT_TRUE(rows.starts_with("utc time,segment,ticks,seconds,best\n")) << rows;
    // The search starts at the comma after the time of day, which differs from run to run.
    EXPECT_NE(rows.find(",3,778,6.483,yes\n"), std::string::npos) << rows;
}

TEST_F(PracticeTest, EveryBuiltInCheckpointBeginsASegmentOfItsMapsRun) {
    // Goes through every map the selector holds, so a new map with checkpoints is tested without a
    // change here.
    for (auto& map : selector().mapTools) {
        for (int checkpoint = 1; checkpoint <= map->checkpointCount; ++checkpoint) {
            SCOPED_TRACE(map->key + " checkpoint " + std::to_string(checkpoint));
            const int32_t segment = map->SegmentOfCheckpoint(checkpoint);
            EXPECT_GE(segment, 1);
            EXPECT_LE(segment, map->autoSplitter->GetSplitCount());
            // Drusk's beach counts its first six rings as a segment before any checkpoint.
            EXPECT_EQ(segment, map->key == "drusksbeach" ? checkpoint + 1 : checkpoint);
        }
    }
}

TEST_F(PracticeTest, DrusksCheckpointBeginsTheSegmentThatItsNextCheckpointEnds) {
    selector().selectedMap = 2;
    run("sim_map drusksbeach");
    // Both counters are at zero before the splitter is enabled, so the counts set in the loop are
    // seen as progress.
    run("sim_kismet Player1Count int 0");
    run("sim_kismet Player1CPCount int 0");
    ticks(2);
    run("speedrun_practice 1");
    auto& splitter = enable("drusksbeach");
    // Loading checkpoint n begins segment n + 1, and setting the count to n ends it. The 60 and 2
    // ticks make 62, and 62 / 120 is 0.517 s.
    for (int checkpoint : {1, 3, 11}) {
        SCOPED_TRACE(checkpoint);
        run("speedrun_maptools_drusksbeach_cp" + std::to_string(checkpoint));
        EXPECT_EQ(splitter.segment, checkpoint + 1);
        ticks(60);
        run("sim_kismet Player1CPCount int " + std::to_string(checkpoint));
        ticks(2);
        EXPECT_TRUE(logged("Practice: Drusk's Air Race Beach, segment " +
                           std::to_string(checkpoint + 1) + ": 0.517 s"))
            << log();
    }
}

TEST_F(PracticeTest, PracticeNeedsNoLiveSplitAndOffIsAsBefore) {
    run("ui_open");
    run("ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"");
    run("sim_map sjr2");
    EXPECT_FALSE(attempt("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map").ok)
        << "without practice the splitter waits for LiveSplit";
    run("ui_check Map Tools/Auto Splitter/Practice on");
    run("expect cvar speedrun_practice 1");
    run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
    run("speedrun_maptools_sjr2_cp3");
    // 100 ticks and the one for the split are 101, and 101 / 120 is 0.842 s.
    ticks(100);
    run(kSectionThreeEnd);
    ticks(1);
    EXPECT_TRUE(logged("Practice: Speed Jump Rings 2, segment 3: 0.842 s (first time)")) << log();
    EXPECT_FALSE(logged("not sent")) << "LiveSplit is not asked at all";
    run("ui_check Map Tools/Auto Splitter/Practice off");
    run("expect ui_text Connect to LiveSplit to use the Auto Splitter...");
    // The split moved the splitter to segment 4. With practice off, its reset is meant for
    // LiveSplit again, and the log says that it could not be sent.
    run("sim_reset_shot");
    EXPECT_TRUE(
        logged("Auto Splitter: Speed Jump Rings 2: the reset at segment 4 was not sent: "
               "LiveSplit is not connected."))
        << log();
}

TEST_F(PracticeTest, APracticeValueOtherThanZeroOrOneIsRefused) {
    run("speedrun_practice 2");
    EXPECT_TRUE(
        logged("Practice: speedrun_practice is 0 (off) or 1 (on), not \"2\"; keeping "
               "\"0\"."))
        << log();
    // A refused value is put back in the variable too, so what the console shows agrees with the
    // mode in use.
    run("expect cvar speedrun_practice 0");
    EXPECT_FALSE(practice().IsOn());
}

TEST_F(PracticeTest, AgainLoadsWhatTheAttemptBeganFrom) {
    auto& splitter = practiseSjr2();
    // No attempt has begun, so there is nothing to load and only a log line is expected.
    run("speedrun_practice_again");
    EXPECT_TRUE(logged("Practice: there is nothing to practise again yet")) << log();
    // From the start rule: again resets the map, and the next start begins the attempt.
    run("sim_kismet displaytimer string 00:00");
    ticks(2);
    EXPECT_EQ(splitter.segment, 1);
    run("speedrun_practice_again");
    EXPECT_EQ(splitter.segment, 0);
    // The timer leaves 00:00 and comes back, so the next start comes from a fresh change and not
    // from the value left standing.
    run("sim_kismet displaytimer string 00:01");
    ticks(2);
    run("sim_kismet displaytimer string 00:00");
    ticks(2);
    EXPECT_EQ(splitter.segment, 1);
    // From a checkpoint: again puts the car back there.
    run("speedrun_maptools_sjr2_cp5");
    // Moves the car away, so that finding it at the checkpoint again can only be the work of the
    // command.
    run("sim_car 0 0 0");
    run("speedrun_practice_again");
    run("expect car 42738.64 -6853.12 6408.91");
    EXPECT_EQ(splitter.segment, 5);
    run("speedrun_practice 0");
    run("speedrun_practice_again");
    EXPECT_TRUE(logged("Practice: practice is off (speedrun_practice 1 turns it on).")) << log();
    run("expect livesplit -");
}

TEST_F(PracticeTest, ASlotOfAnotherMapBeginsNoSegment) {
    practiseSjr2();
    run("speedrun_maptools_sjr2_cp3");
    // The slot keeps the map and segment along with the car: here sjr2 and segment 3.
    run("speedrun_savestate_save 4");
    selector().selectedMap = 8;
    auto& sjr3 = enable("sjr3");
    // A marker value: if loading the foreign slot began an attempt or reset the run, it would
    // change.
    sjr3.segment = 6;
    run("sim_car 1 1 1");
    run("speedrun_savestate_load 4");
    // The car is still moved to the saved place; only the attempt is refused.
    run("expect car 13492.1 -40001.82 6408.91");
    EXPECT_TRUE(
        logged("Practice: slot 4 holds no segment of Speed Jump Rings 3 (it was saved on "
               "Speed Jump Rings 2); no attempt runs."))
        << log();
    EXPECT_EQ(sjr3.segment, 6) << "the other map's run is left as it was";
    selector().selectedMap = 7;
    // With its own map selected, the same slot begins segment 3 again.
    run("speedrun_savestate_load 4");
    EXPECT_EQ(map("sjr2").autoSplitter->segment, 3);
}

TEST_F(PracticeTest, NothingIsRelayedWhilePractising) {
    std::vector<std::string> relayed;
    testing_support::LoadNetcodeStandIn(
        *host, *plugin,
        [&](const std::string&, const std::string& content) { relayed.push_back(content); });
    run("speedrun_practice 1");
    auto& tomb = enable("orvelstomb");
    tomb.Start(true);
    tomb.Split(true);
    tomb.Reset(true);
    EXPECT_TRUE(relayed.empty());
    run("speedrun_practice 0");
    // The same call is relayed once practice is off, which shows that the relay works and that the
    // empty list above was due to practice.
    tomb.Start(true);
    EXPECT_EQ(relayed, std::vector<std::string>{"Start"});
}

TEST_F(PracticeTest, BestsAreReadBackFromTheFilesWhenThePluginLoads) {
    // The files are read when the plugin loads, so the folder and file have to be there before
    // restart().
    std::filesystem::create_directories(csv("sjr2").parent_path());
    // As a spreadsheet on Windows saves it, with a line of the runner's own.
    std::ofstream(csv("sjr2"), std::ios::binary) << "utc time,segment,ticks,seconds,best\r\n"
                                                    "2025-03-01 10:04:59,3,1200,10.000,yes\r\n"
                                                    "a note of mine\r\n"
                                                    "2025-03-01 10:05:30,3,1100,9.167,yes";
    restart();
    EXPECT_TRUE(
        logged("sjr2.csv: line 3 holds no practice time; it is left out of the bests and "
               "kept in the file."))
        << log();
    practiseSjr2();
    run("speedrun_maptools_sjr2_cp3");
    // With the tick for the split this makes 1100 ticks, equal to the best in the file. A tie
    // shows as +0.000 and its row says no, because only a faster time is a new best.
    ticks(1099);
    run(kSectionThreeEnd);
    ticks(1);
    EXPECT_TRUE(logged("segment 3: 9.167 s (best 9.167, +0.000)")) << log();
    const std::string rows = read(csv("sjr2"));
    EXPECT_NE(rows.find("a note of mine\r\n"), std::string::npos) << "the runner's line is kept";
    // The 2 is the first digit of the new row's year: the unfinished line was closed with the
    // file's own kind of line end before the row was added.
    EXPECT_NE(rows.find("9.167,yes\r\n2"), std::string::npos) << rows;
    EXPECT_TRUE(rows.ends_with(",3,1100,9.167,no\r\n")) << rows;
}

TEST_F(PracticeTest, AFolderThatCannotBeWrittenIsSaidOnceAndPracticeGoesOnInMemory) {
    const auto folder = csv("sjr2").parent_path();
    std::filesystem::create_directories(folder.parent_path());
    // An ordinary file with the folder's name makes it impossible to create the folder, on any
    // platform and without changing permissions.
    std::ofstream(folder) << "a file where the folder should be";
    practiseSjr2();
    for (int attempt = 0; attempt < 2; ++attempt) {
        run("speedrun_maptools_sjr2_cp3");
        // The attempts take 601 and 541 ticks with the split's tick, 5.008 s and 4.508 s, so the
        // second is a new best by 60 ticks, or 0.500 s.
        ticks(600 - 60 * attempt);
        run(kSectionThreeEnd);
        ticks(1);
    }
    EXPECT_EQ(count("Practice: cannot write " + wholefile::Shown(csv("sjr2")) + ": "), 1u) << log();
    EXPECT_TRUE(logged("practice goes on, and its times are kept in memory")) << log();
    EXPECT_TRUE(logged("segment 3: 4.508 s (new best, -0.500)")) << log();
    // With the file out of the way, the next attempt can create the folder. The two rows kept in
    // memory must be written along with its own, each with the mark it earned at the time: yes,
    // yes and no.
    std::filesystem::remove(folder);
    run("speedrun_maptools_sjr2_cp3");
    ticks(700);
    run(kSectionThreeEnd);
    ticks(1);
    EXPECT_TRUE(logged("Practice: " + wholefile::Shown(csv("sjr2")) + " is written again."))
        << log();
    const std::string rows = read(csv("sjr2"));
    EXPECT_NE(rows.find(",3,601,5.008,yes\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find(",3,541,4.508,yes\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find(",3,701,5.842,no\n"), std::string::npos) << rows;
}

TEST_F(PracticeTest, TheMapViewDrawsEveryMapWhilePractising) {
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("ui_open");
    run("ui_pick_map giant \"Orvel's Giant Rings\"");
    run("sim_map orvelsgiant");
    // Practice is still off, so enabling the splitter needs the LiveSplit connection made above.
    run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
    run("ui_click Map Tools/Auto Splitter/Map View");
    run("expect ui_text This map's auto splitter tests no boxes.");
    // Without practice this map has nothing to draw, so Fit is refused; the same click works once
    // practice is on.
    EXPECT_FALSE(attempt("ui_click Map Tools/Auto Splitter/Map View/Fit").ok);
    run("speedrun_practice 1");
    run("ui_click Map Tools/Auto Splitter/Map View/Fit");
}

TEST_F(PracticeTest, TheGhostIsWhereTheBestAttemptWasAsManyTicksIn) {
    practiseSjr2();
    // With practice on there is a ghost object even before an attempt, but it has no path.
    EXPECT_FALSE(practice().Ghost("sjr2")->path) << "no attempt yet";
    // The best attempt drives along x, one unit a tick from 1000.
    run("speedrun_maptools_sjr2_cp3");
    // The car is placed before each tick, so the point for tick n has x = 1000 + n.
    for (int tick = 1; tick <= 50; ++tick) {
        run("sim_car " + std::to_string(1000 + tick) + " -40000 6408");
        ticks(1);
    }
    run(kSectionThreeEnd);
    ticks(1);
    run("speedrun_practice_again");
    ticks(20);
    auto ghost = practice().Ghost("sjr2");
    ASSERT_TRUE(ghost && ghost->path);
    EXPECT_EQ(ghost->path->size(), 51u) << "one point a tick, the split's included";
    EXPECT_EQ(ghost->elapsed, 20);
    ASSERT_TRUE(ghost->Marker());
    // 20 ticks in, the marker is at the twentieth point, 1000 + 20. The checkpoint's own position
    // is not on the path but in start, checked below.
    EXPECT_FLOAT_EQ(ghost->Marker()->x, 1020.0f);
    EXPECT_FLOAT_EQ(ghost->Marker()->y, -40000.0f);
    ASSERT_TRUE(ghost->start);
    EXPECT_FLOAT_EQ(ghost->start->x, 13492.1f);
    // A slower attempt keeps the best's path; past its end the ghost waits at the finish.
    ticks(60);
    run(kSectionThreeEnd);
    ticks(1);
    run("speedrun_practice_again");
    // 70 ticks is past the 51 points, so the marker stays at the last one, where the split was
    // made.
    ticks(70);
    ghost = practice().Ghost("sjr2");
    EXPECT_EQ(ghost->path->size(), 51u);
    EXPECT_FLOAT_EQ(ghost->Marker()->x, 26619.0f);
    run("speedrun_practice 0");
    EXPECT_FALSE(practice().Ghost("sjr2")) << "the Map View draws no ghost without practice";
}

}  // namespace
