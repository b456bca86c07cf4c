// The Map Tools tab's saved settings: the chosen map and each map's switches follow the panel
// and act as it does when set; a key no map has is refused; a map whose file went away says so
// and its commands say why they do nothing.
#include "maptools/MapToolsSettings.h"

#include <gtest/gtest.h>

#include "EmbeddedLiveSplit.h"
#include "MapFilesInHost.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class MapToolsSettingsTest : public testing_support::MapFilesInHost {
  protected:
    void SetUp() override {
        MapFilesInHost::SetUp();
        server = testing_support::StartEmbeddedLiveSplit(*host);
    }
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }
    void connect() {
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
    }
    static std::string File(const std::string& key, const std::string& title,
                            const std::string& extra = "") {
        return "title \"" + title + "\"\nkey " + key +
               "\nsplits 2\nstart bool Go becomes true\nsplit event goal\n" + extra;
    }
    std::string chosenKey() { return selector().mapKeys.at(selector().selectedMap); }

    std::unique_ptr<livesplit::LiveSplitServer> server;
};

TEST_F(MapToolsSettingsTest, ThePanelsChoicesAreTheSavedVariables) {
    run("expect cvar speedrun_maptools_map tutorialbasic");
    connect();
    run("ui_open");
    run("ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"");
    run("expect cvar speedrun_maptools_map sjr2");
    run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
    run("expect cvar speedrun_maptools_sjr2_enabled 1");
    run("ui_check Map Tools/Auto Splitter/Auto Reset off");
    run("ui_check Map Tools/Auto Splitter/Auto Start off");
    run("expect cvar speedrun_maptools_sjr2_autoreset 0");
    run("expect cvar speedrun_maptools_sjr2_autostart 0");
    run("expect cvar speedrun_maptools_sjr2_autosplit 1");
    // Another map: the first one's splitter goes off, and is saved so; its switches stay.
    run("ui_pick_map golf Minigolf");
    run("expect cvar speedrun_maptools_map minigolf");
    run("expect cvar speedrun_maptools_sjr2_enabled 0");
    run("expect cvar speedrun_maptools_sjr2_autoreset 0");
    run("ui_pick_map \"rings 2\" \"Speed Jump Rings 2\"");
    run("ui_click Map Tools/Auto Splitter/Enable Auto Splitter For This Map");
    run("ui_click Map Tools/Auto Splitter/Disable Auto Splitter For This Map");
    run("expect cvar speedrun_maptools_sjr2_enabled 0");
}

// The host sets saved values in an order of its own: whichever comes first, the map is chosen
// and its splitter runs, and no other.
TEST_F(MapToolsSettingsTest, SettingTheVariablesActsAsThePanelInEitherOrder) {
    for (const bool choiceFirst : {true, false}) {
        SCOPED_TRACE(choiceFirst ? "choice first" : "enabled first");
        run("speedrun_maptools_tutorialbasic_enabled 1");
        ASSERT_TRUE(map("tutorialbasic").autoSplitter->isEnabled);
        if (choiceFirst) {
            run("speedrun_maptools_map airhoops");
            run("speedrun_maptools_airhoops_enabled 1");
        } else {
            run("speedrun_maptools_airhoops_enabled 1");
            run("speedrun_maptools_map airhoops");
        }
        EXPECT_EQ(chosenKey(), "airhoops");
        EXPECT_TRUE(map("airhoops").autoSplitter->isEnabled);
        EXPECT_FALSE(map("tutorialbasic").autoSplitter->isEnabled);
        run("expect cvar speedrun_maptools_tutorialbasic_enabled 0");
        run("speedrun_maptools_airhoops_enabled 0");
        EXPECT_FALSE(map("airhoops").autoSplitter->isEnabled);
        run("speedrun_maptools_map tutorialbasic");
    }
    run("speedrun_maptools_minigolf_autosplit 0");
    EXPECT_FALSE(map("minigolf").autoSplitter->isAutoSplitEnabled);
    EXPECT_TRUE(map("minigolf").autoSplitter->isAutoStartEnabled);
    EXPECT_FALSE(attempt("speedrun_maptools_minigolf_autosplit off").ok);
    EXPECT_FALSE(map("minigolf").autoSplitter->isAutoSplitEnabled);
}

TEST_F(MapToolsSettingsTest, AKeyNoMapHasIsRefusedWithOneLine) {
    run("speedrun_maptools_map orvelsgiant");
    run("speedrun_maptools_map lighthouse");
    EXPECT_TRUE(
        logged("Map Tools: no map has the key 'lighthouse' (a map file that gave it may "
               "be gone); keeping \"Orvel's Giant Rings\".\n"))
        << log();
    run("expect cvar speedrun_maptools_map orvelsgiant");
    EXPECT_EQ(chosenKey(), "orvelsgiant");
}

// A map file changed and read again is a new map of the same key: it keeps the runner's
// switches. One whose file is gone says so when it was the chosen one.
TEST_F(MapToolsSettingsTest, AChangedFileKeepsItsSwitchesAndAGoneChosenMapIsNamed) {
    writeMapFile("a.cfg", File("alpha", "Alpha", "checkpoint 1 players\ncheckpoint 2 players\n"));
    reload();
    run("speedrun_maptools_map alpha");
    run("speedrun_maptools_alpha_autoreset 0");
    writeMapFile("a.cfg", File("alpha", "Alpha Two", "checkpoint 1 players\n"));
    reload();
    EXPECT_EQ(map("alpha").title, "Alpha Two");
    EXPECT_FALSE(map("alpha").autoSplitter->isAutoResetEnabled);
    EXPECT_EQ(chosenKey(), "alpha");
    // The checkpoint the file no longer has.
    run("speedrun_maptools_alpha_cp2");
    EXPECT_TRUE(
        logged("Map files: speedrun_maptools_alpha_cp2 does nothing: \"Alpha Two\" has 1 "
               "checkpoint now.\n"))
        << log();

    removeMapFile("a.cfg");
    output.str("");
    reload();
    EXPECT_TRUE(
        logged("Map files: \"Alpha Two\", the chosen map, is gone: no file gives key "
               "'alpha' now; \"Tutorial Basic\" is chosen.\n"))
        << log();
    EXPECT_EQ(chosenKey(), "tutorialbasic");
    run("expect cvar speedrun_maptools_map tutorialbasic");
    run("ui_open");
    run("ui_tab Map Tools");
    run("expect ui_text \"\\\"Alpha Two\\\", the chosen map, is gone\"");
    for (const char* command : {"speedrun_maptools_alpha_reset", "speedrun_maptools_alpha_cp1",
                                "speedrun_maptools_alpha_splits"}) {
        SCOPED_TRACE(command);
        run(command);
        EXPECT_TRUE(logged(std::string("Map files: ") + command +
                           " does nothing: no map has the key 'alpha' now (\"Alpha Two\" came "
                           "from a.cfg, which no longer gives it).\n"))
            << log();
    }
    run("speedrun_maptools_alpha_enabled 1");
    run("expect log Map Tools: no map has the key 'alpha' now; speedrun_maptools_alpha_enabled "
        "changes nothing.");
    EXPECT_EQ(chosenKey(), "tutorialbasic");

    // Back again: its commands are its own again.
    writeMapFile("a.cfg", File("alpha", "Alpha Three"));
    reload();
    run("sim_map alpha");
    run("sim_kismet Go bool true");
    output.str("");
    run("speedrun_maptools_alpha_reset");
    EXPECT_FALSE(logged("does nothing")) << log();
}

}  // namespace
