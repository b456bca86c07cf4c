// The catalogue's commands, the per-map reset and checkpoint tables, and the chooser.
#include <gtest/gtest.h>

#include "MapFilesInHost.h"
#include "MapsInHost.h"
#include "maptools/SearchableCombo.h"

namespace {

class MapTools : public testing_support::MapsInHost {};

TEST_F(MapTools, CommandsAreRegisteredInCatalogueOrder) {
    // The number beside a key is how many _cpN commands that map registers between its _reset and
    // its _splits. tutorialbasic with 6 gives eight names; airhoops with 0 gives two. The
    // checkpoints add up to 87, so with two more names for each of the 12 maps and the three
    // shared commands the list holds 114.
    const std::pair<const char*, int> catalogue[] = {
        {"tutorialbasic", 6}, {"tutorialadvanced", 5}, {"drusksbeach", 11}, {"orvelsneon", 20},
        {"orvelsgiant", 20},  {"airhoops", 0},         {"sjr1", 0},         {"sjr2", 11},
        {"sjr3", 14},         {"dribble2overhaul", 0}, {"orvelstomb", 0},   {"minigolf", 0}};
    std::vector<std::string> expected;
    for (const auto& [key, checkpoints] : catalogue) {
        expected.push_back(std::string("speedrun_maptools_") + key + "_reset");
        for (int n = 1; n <= checkpoints; ++n) {
            expected.push_back(std::string("speedrun_maptools_") + key + "_cp" + std::to_string(n));
        }
        expected.push_back(std::string("speedrun_maptools_") + key + "_splits");
    }
    // The commands that belong to no single map come after the last map's, and since the vectors
    // are compared whole, a new command has to be put in its right place here too.
    expected.push_back("speedrun_maptools_global_reset");
    expected.push_back("speedrun_maptools_reload_maps");
    expected.push_back("speedrun_maptools_where");
    std::vector<std::string> registered;
    // The prefix keeps the plugin's other commands, such as those for LiveSplit, out of the
    // comparison. Names are collected in the order the registry gives them, without sorting, so
    // the order is checked as well as the set.
    for (const auto& name : host->notifiers().namesOwnedBy(host->ownerOf("splitwright"))) {
        if (name.starts_with("speedrun_maptools_")) {
            registered.push_back(name);
        }
    }
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(selector().mapTitles.front(), "Tutorial Basic");
}

TEST_F(MapTools, TutorialCheckpointsPlaceTheCarAndTheirBalls) {
    run("sim_tutorial basic");
    run("sim_ball 5 5 5");
    // The stray word after the command must not stop it. One ball is already in play, so a count
    // of 1 afterwards means the checkpoint did not leave a second one beside it.
    run("speedrun_maptools_tutorialbasic_cp4 extra");
    run("expect car 0 -4667 17");
    run("expect boost 0.333");
    run("expect balls 1");
    run("sim_state");
    EXPECT_TRUE(logged("ball: location (0, 3200, 93.15) velocity (0, 0, 0)"));

    run("sim_tutorial advanced");
    // A place no checkpoint uses: the first two checkpoints must leave the car there and, run one
    // after the other, end with one ball. The fourth does move the car and ends with five.
    run("sim_car 1 2 3");
    run("speedrun_maptools_tutorialadvanced_cp1");
    run("speedrun_maptools_tutorialadvanced_cp2");
    run("expect car 1 2 3");
    run("expect balls 1");
    run("speedrun_maptools_tutorialadvanced_cp4");
    run("expect balls 5");
    run("expect car 0 -4859 17.01");
    run("expect boost 0");
}

TEST_F(MapTools, LevelMapsSetTheirVariablesAndCar) {
    run("sim_map sjr2");
    run("sim_kismet Level int 7");
    run("sim_tick");  // writes go by the store's cached kinds
    // The car is moved away first, so the position expected next can only come from the reset.
    // This map's reset leaves Level at 7 and moves the car alone; it is the checkpoints that write
    // Level.
    run("sim_car 9 9 9");
    run("speedrun_maptools_sjr2_reset");
    run("expect kismet Level 7");
    run("expect car 0 -4608 17");
    run("speedrun_maptools_sjr2_cp3 extra words");
    run("expect kismet Level 3");
    run("expect car 13492.1 -40001.82 6408.91");
    run("expect boost 1");
    run("sim_car 9 9 9");
    // The first checkpoint shares the reset's position but differs from it by writing Level, here
    // from 3 back to 1.
    run("speedrun_maptools_sjr2_cp1");
    run("expect kismet Level 1");
    run("expect car 0 -4608 17");

    run("sim_map drusksbeach");
    run("sim_kismet Player1CPCount int 0");
    run("sim_kismet Player1Count int 0");
    run("sim_tick");
    // The count written is one less than the checkpoint's number: 11 gives 10. The map's second
    // variable gets a value of its own, and both must exist beforehand with the kind the
    // checkpoint writes.
    run("speedrun_maptools_drusksbeach_cp11");
    run("expect kismet Player1CPCount 10");
    run("expect kismet Player1Count 172");
    run("expect car -13317.81 7834.1 0");

    run("sim_map orvelsneon");
    // Starting at 9, a value that no later line expects, shows that the reset wrote each of them:
    // Level goes to 1, the other two to 0.
    for (const char* name : {"Level", "Deaths", "Seconds"}) {
        run(std::string("sim_kismet ") + name + " int 9");
    }
    run("sim_kismet Timing bool true");
    run("sim_tick");
    run("speedrun_maptools_orvelsneon_reset");
    run("expect kismet Timing false");
    run("expect kismet Level 1");
    run("expect kismet Deaths 0");
    run("expect kismet Seconds 0");
    run("speedrun_maptools_orvelsneon_cp17");
    run("expect kismet Level 17");
}

TEST_F(MapTools, ReloadMapsReloadAndTutorialsRestartThroughTheGame) {
    run("sim_map minigolf");
    run("speedrun_maptools_minigolf_reset");
    run("expect game_command servertravel ?");
    // Run while minigolf is the loaded map: a tutorial's reset starts that tutorial by name, where
    // minigolf's reset travels to the map already loaded.
    run("speedrun_maptools_tutorialbasic_reset");
    run("expect game_command start Park_P?Game=TAGame.GameInfo_Tutorial_TA?TutorialBasic");
    // The simulated game needs a tick before its state is read; the state then names the tutorial
    // as the current map.
    run("sim_tick");
    run("sim_state");
    EXPECT_TRUE(logged("map tutorialbasic (tutorial)"));
}

TEST_F(MapTools, ActionsOutsideAGameChangeNothing) {
    run("speedrun_maptools_sjr3_cp1");
    run("speedrun_maptools_tutorialadvanced_cp5");
    run("ui_open");
    // The panel's button is tried as well as the console, since both must do nothing without a
    // game. The car is read only after a map is loaded, when it should stand at the start.
    run("ui_click Map Tools/Checkpoints/Checkpoint 04");
    run("sim_map sjr3");
    run("expect car 0 -4608 17");
}

TEST_F(MapTools, GlobalResetRunsTheChosenMapsReset) {
    run("sim_map orvelsgiant");
    run("sim_kismet Level int 12");
    run("ui_open");  // its frames tick the game
    run("ui_pick_map giant \"Orvel's Giant Rings\"");
    run("speedrun_maptools_global_reset");
    // The shared command logs and runs the chosen map's own reset command, so what it does follows
    // the chooser. Here that reset takes Level from 12 to 1.
    run("expect log > speedrun_maptools_orvelsgiant_reset");
    run("expect kismet Level 1");
}

TEST_F(MapTools, MapsWithoutCheckpointsShowNoCheckpointNode) {
    run("ui_open");
    run("ui_pick_map hoops \"Air Dribble Hoops\"");
    // attempt hands back the result where run would not let the test go on as planned, so a
    // missing node can be the expected outcome.
    EXPECT_FALSE(attempt("ui_click Map Tools/Checkpoints").ok);
    run("ui_click Map Tools/Air Dribble Hoops/Reset Map");
    run("expect game_command servertravel ?");
    EXPECT_FALSE(attempt("ui_pick_map zzz Minigolf").ok) << "the list shows only No maps found";
}

class MapTitles : public testing_support::MapFilesInHost {
  protected:
    // The key doubles as the file name, so two maps written with different keys never overwrite
    // each other. The title goes between quotes as it is, so it must not contain a quote itself.
    void writeMap(const std::string& key, const std::string& title) {
        writeMapFile(key + ".cfg", "title \"" + title + "\"\nkey " + key +
                                       "\nsplits 1\nstart event goal\nsplit event goal\n");
    }
    // Draws a new frame on each call, so the answer reflects the clicks made before it. The match
    // is by substring anywhere in the frame's text.
    bool shown(const std::string& text) {
        return host->drawFrameReadingText().find(text) != std::string::npos;
    }
};

// "##" in a title is text, not Dear ImGui's label syntax: the chooser and the map's node show
// the whole title, and a path names the node by it.
TEST_F(MapTitles, ATitleIsShownAsWritten) {
    writeMap("hashes", "A ## B");
    reload();
    run("ui_open");
    // The first word is what is typed into the search, the second the row to pick. "hashes"
    // appears only in the key, so the row is found without the title's "##" playing a part.
    run("ui_pick_map hashes \"A ## B\"");
    EXPECT_EQ(selector().mapKeys[selector().selectedMap], "hashes");
    run("expect ui_text A ## B");
    run("ui_click \"Map Tools/A ## B/Reset Map\"");
}

// A map titled like a section of its panel keeps a node of its own.
TEST_F(MapTitles, AMapTitledLikeASectionOpensAndClosesApartFromIt) {
    writeMap("clash", "Auto Splitter");
    reload();
    run("ui_open");
    run("ui_pick_map clash \"Auto Splitter\"");
    EXPECT_EQ(selector().mapKeys[selector().selectedMap], "clash");
    // Both must be open before the click; otherwise the section's text being absent afterwards
    // would prove nothing.
    ASSERT_TRUE(shown("Reset Map"));
    ASSERT_TRUE(shown("Connect to LiveSplit to use the Auto Splitter"));
    run("ui_click Map Tools/Auto Splitter");
    EXPECT_FALSE(shown("Connect to LiveSplit to use the Auto Splitter")) << "the section closed";
    EXPECT_TRUE(shown("Reset Map")) << "the map's node titled \"Auto Splitter\" stayed open";
}

// An empty filter matches any title. The last case has no match because "Dribble" is followed by a
// space in the title, not by a 2; only titles are given here, no keys.
TEST(SearchableComboFilter, CaseInsensitiveSubstring) {
    EXPECT_TRUE(MatchesFilter("Orvel's Neon Rings", "rINGs"));
    EXPECT_TRUE(MatchesFilter("Speed Jump Rings 1", "rings"));
    EXPECT_TRUE(MatchesFilter("Minigolf", ""));
    EXPECT_FALSE(MatchesFilter("Minigolf", "Minigolf 2"));
    EXPECT_FALSE(MatchesFilter("Air Dribble Hoops", "dribble2"));
}

}  // namespace
