// Reading the map folder again: broken files and taken keys are left out with a message and
// change nothing else; unchanged and running maps stay as they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "MapFilesInHost.h"
#include "OverlayInput.h"
#include "maptools/FileMapToolsComponent.h"
#include "maptools/MapCatalogue.h"

namespace {

// Each test writes, changes or removes small map files in its own temporary folder, calls
// reload(), and then reads the result from the log, from the chooser's title and key lists, and
// from console commands run in the simulated game. Nothing in the folder counts until reload() is
// called, so file changes come first and the checks after. The chosen map is an index into those
// lists, and a reload can shift them. Tests that care whether a map was kept or rebuilt therefore
// compare the address that map(key) gives before and after.
class MapFileReload : public testing_support::MapFilesInHost {
  protected:
    static std::string File(const std::string& key, const std::string& title,
                            const std::string& extra = "") {
        return "title \"" + title + "\"\nkey " + key +
               "\nsplits 2\nstart bool Go becomes true\nsplit event goal\n" + extra;
    }
    // Looks for the title, not the key, so two files that claim one key can be told apart by
    // giving them different titles.
    bool listed(const std::string& title) {
        const auto& titles = selector().mapTitles;
        return std::find(titles.begin(), titles.end(), title) != titles.end();
    }
    // Where the chooser lists the map of that key (the file maps come after the catalogue).
    int32_t indexOf(const std::string& key) {
        const auto& keys = selector().mapKeys;
        const auto found = std::find(keys.begin(), keys.end(), key);
        // A missing key fails the test but does not stop it: the result is then the size of the
        // list, one past the last valid index.
        EXPECT_NE(found, keys.end()) << key;
        return static_cast<int32_t>(found - keys.begin());
    }
};

TEST_F(MapFileReload, ABrokenFileIsNamedWithItsLineAndTheOthersLoad) {
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    writeMapFile("b.cfg", File("beta", "Beta", "reset event earthquake\n"));
    reload();
    EXPECT_TRUE(logged("Map files: b.cfg:6: unknown event 'earthquake'")) << log();
    EXPECT_TRUE(logged("Map files: b.cfg is left out.")) << log();
    EXPECT_TRUE(logged("Map files: loaded 1 map, left out 1 file.")) << log();
    EXPECT_TRUE(listed("Alpha"));
    EXPECT_FALSE(listed("Beta"));
    // Counted against the catalogue's own size, so the test still holds when maps are added there.
    // The one extra entry is Alpha; a half-loaded Beta would make it two.
    EXPECT_EQ(selector().mapTools.size(), std::size(kMapCatalogue) + 1);
    // The tab says so too, under the chooser.
    run("ui_open");
    run("ui_tab Map Tools");
    run("expect ui_text b.cfg:6: unknown event 'earthquake'");
    run("expect ui_text b.cfg is left out.");
    // The file maps come after the catalogue, with the catalogue's commands.
    EXPECT_EQ(selector().mapTitles.back(), "Alpha");
    run("sim_map alpha");
    // The reset command is built from the file's key, and attempt() reports whether it could be
    // run at all.
    EXPECT_TRUE(attempt("speedrun_maptools_alpha_reset").ok);
}

// What Windows users leave in the folder: upper-case extensions, a name Notepad lengthened, a
// folder, and a file saved as "Unicode".
TEST_F(MapFileReload, TakesCfgInAnyCaseAndNamesWhatItDoesNotRead) {
    writeMapFile("UPPER.CFG", File("upper", "Upper"));
    writeMapFile("Mixed.Cfg", File("mixed", "Mixed"));
    writeMapFile("notepad.cfg.txt", File("notes", "Notes"));
    std::filesystem::create_directories(mapfile::MapFolderIn(dir.path()) / "x.cfg");
    // The two bytes FF FE are the byte order mark of little-endian UTF-16. The loop then writes
    // each ASCII character followed by a zero byte, which is how that encoding stores it.
    std::string utf16 = "\xFF\xFE";
    for (char c : File("wide", "Wide")) {
        utf16 += c;
        utf16 += '\0';
    }
    writeMapFile("wide.cfg", utf16);
    reload();
    EXPECT_TRUE(listed("Upper"));
    EXPECT_TRUE(listed("Mixed"));
    EXPECT_FALSE(listed("Notes"));
    EXPECT_TRUE(logged("Map files: notepad.cfg.txt is not read: map files end in .cfg.\n"))
        << log();
    EXPECT_TRUE(logged("Map files: x.cfg is not read: it is a folder.\n")) << log();
    EXPECT_TRUE(
        logged("Map files: wide.cfg: the file is UTF-16 (Notepad's \"Unicode\"); save it as "
               "UTF-8\nMap files: wide.cfg is left out.\n"))
        << log();
    // The zero bytes must not bring complaints of their own: the encoding is named once and the
    // text is not picked apart further.
    EXPECT_FALSE(logged("control character")) << log();
    // Only wide.cfg counts as left out. The .txt file and the folder are named as not read, but
    // they are not part of either number.
    EXPECT_TRUE(logged("Map files: loaded 2 maps, left out 1 file.")) << log();
    run("ui_open");
    run("ui_tab Map Tools");
    run("expect ui_text notepad.cfg.txt is not read: map files end in .cfg.");
}

TEST_F(MapFileReload, ALinkIsNotFollowedOutOfTheFolder) {
    const auto outside = dir.path() / "passwd";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the link is made and the folder is read.
    std::ofstream(outside) << "root:x:0:0:root:/root:/bin/bash\n";
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    std::error_code error;
    // With the error_code argument a failure is reported in error and not thrown, so a system that
    // refuses symbolic links skips the test and does not fail it.
    std::filesystem::create_symlink(outside, mapfile::MapFolderIn(dir.path()) / "link.cfg", error);
    if (error) {
        GTEST_SKIP() << "no symbolic links here: " << error.message();
    }
    reload();
    EXPECT_TRUE(
        logged("Map files: link.cfg is not read: it is a link; only files in the folder "
               "itself are read.\n"))
        << log();
    // Messages about a faulty line can quote its text, as the one for 'earthquake' does, so a link
    // that was followed could show up here as words from the outside file.
    EXPECT_FALSE(logged("root:")) << log();
    EXPECT_TRUE(logged("Map files: loaded 1 map.")) << log();
}

// Covers both kinds of holder. A catalogue map is named by its title alone, while a map from a
// file is also named with the file and line of its key. Of b.cfg and c.cfg, new in the same
// reload, b.cfg gets the key.
TEST_F(MapFileReload, AKeyThatIsTakenIsRefused) {
    writeMapFile("a.cfg", File("orvelsgiant", "Giant Copy"));
    writeMapFile("b.cfg", File("twin", "Twin One"));
    writeMapFile("c.cfg", File("twin", "Twin Two"));
    reload();
    EXPECT_TRUE(
        logged("Map files: a.cfg:2: key 'orvelsgiant' is already used by \"Orvel's Giant "
               "Rings\"; the file is left out."))
        << log();
    EXPECT_TRUE(
        logged("Map files: c.cfg:2: key 'twin' is already used by \"Twin One\" (b.cfg:2); the "
               "file is left out."))
        << log();
    EXPECT_TRUE(listed("Twin One"));
    EXPECT_FALSE(listed("Twin Two"));
    EXPECT_FALSE(listed("Giant Copy"));
}

// A copy dropped in while the original runs, under a name that sorts first.
TEST_F(MapFileReload, TheMapLoadedFirstKeepsItsKey) {
    writeMapFile("b.cfg", File("twin", "Original"));
    reload();
    auto& splitter = enable("twin");
    const MapToolsComponent* original = &map("twin");
    writeMapFile("a.cfg", "# a copy\n" + File("twin", "Copy"));
    // The first pass has the original's splitter enabled and the second has it disabled, to show
    // that holding the key does not depend on a running splitter. The reference stays usable in
    // both passes because the map object is kept.
    for (const bool enabled : {true, false}) {
        splitter.isEnabled = enabled;
        // Emptied before each reload so that the second pass can't be satisfied by the message
        // from the first.
        output.str("");
        reload();
        EXPECT_TRUE(
            logged("Map files: a.cfg:3: key 'twin' is already used by \"Original\" "
                   "(b.cfg:2); the file is left out."))
            << log();
        EXPECT_EQ(&map("twin"), original);
        EXPECT_FALSE(listed("Copy"));
    }
    // Once the original's file gives the key up, the copy gets it.
    removeMapFile("b.cfg");
    reload();
    EXPECT_TRUE(listed("Copy"));
    EXPECT_FALSE(listed("Original"));
}

TEST_F(MapFileReload, AKeyWhoseCommandsMeetOthersIsRefused) {
    // The variable has to exist before the reload, because the clash is looked for while the files
    // are loaded. The name is the one that checkpoint 1 of key 'mine' would get:
    // speedrun_maptools_mine_cp1.
    plugin->cvarManager->registerCvar("speedrun_maptools_mine_cp1", "0");
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    writeMapFile("global.cfg", File("global", "Global"));
    writeMapFile("mine.cfg", File("mine", "Mine", "checkpoint 1 players\n"));
    reload();
    EXPECT_TRUE(
        logged("Map files: global.cfg: key 'global' would make the command "
               "speedrun_maptools_global_reset, which is one of the Map Tools tab's own; "
               "the file is left out."))
        << log();
    EXPECT_TRUE(
        logged("Map files: mine.cfg: key 'mine' would make the command "
               "speedrun_maptools_mine_cp1, which is the name of a console variable; "
               "the file is left out."))
        << log();
    EXPECT_FALSE(listed("Global"));
    EXPECT_FALSE(listed("Mine"));
    // The runner's global reset still resets the chosen map.
    selector().selectedMap = indexOf("alpha");
    run("sim_map alpha");
    // The start rule asks for Go to become true, so the game must first be seen with Go false. The
    // ticks let that value be noticed before the change.
    run("sim_kismet Go bool false");
    run("sim_tick 2");
    auto& splitter = enable("alpha");
    run("sim_kismet Go bool true");
    run("sim_tick 3");
    // Segment 1 is the first split of a started run. Without this check, the 0 expected after the
    // reset would also be true of a run that never began.
    ASSERT_EQ(splitter.segment, 1);
    run("speedrun_maptools_global_reset");
    EXPECT_EQ(splitter.segment, 0);
}

TEST_F(MapFileReload, ARunningSplitterOutlivesItsFileBreakingOrChanging) {
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    reload();
    run("sim_map alpha");
    run("sim_kismet Go bool false");
    run("sim_tick 2");
    auto& splitter = enable("alpha");
    run("sim_kismet Go bool true");
    run("sim_tick 3");
    ASSERT_EQ(splitter.segment, 1);
    const MapToolsComponent* running = &map("alpha");

    writeMapFile("a.cfg", "title \"Alpha\"\nkey alpha\nsplits many\n");
    reload();
    EXPECT_TRUE(logged("Map files: a.cfg:3: number of splits must be a whole number, not 'many'"));
    EXPECT_TRUE(logged("a.cfg is left out; \"Alpha\" stays as it was loaded before.")) << log();
    EXPECT_EQ(&map("alpha"), running);

    // This version is valid but different. It still doesn't replace the map, since that would end
    // the run; the new title shows up only after the splitter is disabled and the folder is read
    // again.
    writeMapFile("a.cfg", File("alpha", "Alpha Two"));
    reload();
    EXPECT_TRUE(logged("keeps its running auto splitter")) << log();
    EXPECT_EQ(&map("alpha"), running);
    EXPECT_TRUE(splitter.isEnabled);
    EXPECT_EQ(splitter.segment, 1);
    // The goal moves the kept splitter from segment 1 to 2, so it is still following the game and
    // not just holding its old numbers.
    run("sim_goal");
    EXPECT_EQ(splitter.segment, 2);

    // From the next reload on the map is a new object, so the checks below ask for it by key again
    // and no longer use the splitter reference.
    splitter.isEnabled = false;
    reload();
    EXPECT_NE(&map("alpha"), running);
    EXPECT_EQ(map("alpha").title, "Alpha Two");
}

// The values also index the names in LostFileName, so the order of the two lists must stay the
// same.
enum class LostFile { Deleted, RenamedWithAFault, KeyEdited };

// Gives each case a readable suffix in the test's name. The names use letters only, because
// GoogleTest accepts just letters, digits and underscores there.
std::string LostFileName(LostFile lost) {
    constexpr const char* kNames[] = {"Deleted", "RenamedWithAFault", "KeyEdited"};
    return kNames[static_cast<int>(lost)];
}

class MapFileLostWhileRunning : public MapFileReload,
                                public ::testing::WithParamInterface<LostFile> {};

// A map whose splitter runs keeps its rules, its commands and the choice however its file
// went away, until the runner disables it and reloads.
TEST_P(MapFileLostWhileRunning, KeepsTheRunningMapUntilItIsDisabled) {
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    reload();
    selector().selectedMap = indexOf("alpha");
    run("sim_map alpha");
    run("sim_kismet Go bool false");
    run("sim_tick 2");
    enable("alpha");
    run("sim_kismet Go bool true");
    run("sim_tick 3");
    ASSERT_EQ(map("alpha").autoSplitter->segment, 1);

    // All three cases end with no loadable file that gives key 'alpha': the file is gone, its new
    // name holds a faulty text, or it now gives key 'omega'. The same message is expected for
    // each, naming a.cfg as the place the map came from.
    switch (GetParam()) {
        case LostFile::Deleted:
            removeMapFile("a.cfg");
            break;
        case LostFile::RenamedWithAFault:
            removeMapFile("a.cfg");
            writeMapFile("b.cfg", "title \"Alpha\"\nkey alpha\nsplits many\n");
            break;
        case LostFile::KeyEdited:
            writeMapFile("a.cfg", File("omega", "Omega"));
            break;
    }
    reload();
    EXPECT_TRUE(
        logged("Map files: \"Alpha\" keeps running though no file gives key 'alpha' "
               "now (it came from a.cfg); disable its auto splitter and reload to "
               "remove it."))
        << log();
    ASSERT_TRUE(listed("Alpha"));
    // Compared by key, since the index itself may change when other maps come or go, as Omega does
    // in the last case.
    EXPECT_EQ(selector().mapKeys.at(selector().selectedMap), "alpha");
    run("sim_goal");
    EXPECT_EQ(map("alpha").autoSplitter->segment, 2);
    // The command must still reach the kept map: it takes the run from segment 2 back to 0.
    run("speedrun_maptools_alpha_reset");
    EXPECT_EQ(map("alpha").autoSplitter->segment, 0);
    run("ui_open");
    run("ui_tab Map Tools");
    run("expect ui_text keeps running though no file gives key 'alpha' now");

    map("alpha").autoSplitter->isEnabled = false;
    reload();
    EXPECT_FALSE(listed("Alpha"));
}

INSTANTIATE_TEST_SUITE_P(Files, MapFileLostWhileRunning,
                         ::testing::Values(LostFile::Deleted, LostFile::RenamedWithAFault,
                                           LostFile::KeyEdited),
                         [](const auto& info) { return LostFileName(info.param); });

TEST_F(MapFileReload, UnchangedMapsStayRemovedOnesGoAndTheChoiceFollowsItsMap) {
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    writeMapFile("b.cfg", File("beta", "Beta"));
    reload();
    const MapToolsComponent* beta = &map("beta");
    selector().selectedMap = indexOf("beta");
    // Removing another map's file can move beta to a different index. The choice must still point
    // to beta, and beta's object must be the same one, as its file did not change.
    removeMapFile("a.cfg");
    reload();
    EXPECT_EQ(&map("beta"), beta);
    EXPECT_FALSE(listed("Alpha"));
    EXPECT_EQ(selector().mapKeys.at(selector().selectedMap), "beta");
    // A removed map's commands do nothing, and say why.
    run("sim_map test");
    run("sim_kismet Go bool true");
    run("speedrun_maptools_alpha_reset");
    EXPECT_TRUE(logged("speedrun_maptools_alpha_reset does nothing: no map has the key 'alpha'"))
        << log();
    removeMapFile("b.cfg");
    reload();
    EXPECT_TRUE(logged("Map files: no map files (*.cfg) in ")) << log();
    // With the chosen map gone, the choice falls back to the first entry of the list.
    EXPECT_EQ(selector().selectedMap, 0);
}

TEST_F(MapFileReload, ResetAndCheckpointsRunTheFilesActions) {
    writeMapFile("a.cfg", File("alpha", "Alpha",
                               "reset_map set int Stage 1\nreset_map set bool Go false\n"
                               "reset_map reload\n"
                               "checkpoint 1 set float Speed 2.5\n"
                               "checkpoint 1 car 10 20 30 0 16384 0 50\n"
                               "checkpoint 1 clear_balls\ncheckpoint 1 ball 1 2 3\n"
                               "checkpoint 1 ball 4 5 6\n"));
    reload();
    run("sim_map alpha");
    run("sim_kismet Stage int 4");
    run("sim_kismet Go bool true");
    run("sim_kismet Speed float 0");
    // A ball that the checkpoint has to clear. If clear_balls did nothing, the count below would
    // be 3 and not 2.
    run("sim_ball 9 9 9");
    run("sim_tick");
    run("speedrun_maptools_alpha_cp1");
    run("sim_tick");
    run("expect car 10 20 30");
    // The last number of a car step is boost in percent, so 50 in the file reads back as 0.5.
    run("expect boost 0.5");
    run("expect balls 2");
    run("expect kismet Speed 2.5");
    // Still 4, because a checkpoint runs only its own steps; the reset further down is what sets
    // Stage to 1.
    run("expect kismet Stage 4");
    run("speedrun_maptools_alpha_reset");
    run("expect kismet Stage 1");
    run("expect kismet Go false");
    run("expect game_command servertravel ?");
}

TEST_F(MapFileReload, ResetStepsAfterAReloadActOnTheReloadedMap) {
    writeMapFile("a.cfg", File("alpha", "Alpha",
                               "reset_map set int Stage 2\nreset_map reload\n"
                               "reset_map set int Stage 1\nreset_map car 10 20 30 0 0 0 50\n"));
    reload();
    run("sim_map alpha");
    run("sim_kismet Stage int 4");
    run("sim_tick");
    run("speedrun_maptools_alpha_reset");
    // Nothing after the reload runs on the map that is about to go.
    run("expect kismet Stage 2");
    run("sim_tick 2");
    run("expect game_command servertravel ?");
    run("expect kismet Stage 1");
    run("expect car 10 20 30");
    run("expect boost 0.5");
}

TEST_F(MapFileReload, ReloadsWhileTheOverlayDrawsTheChosenFileMap) {
    writeMapFile("a.cfg", File("alpha", "Alpha"));
    reload();
    run("ui_open");
    run("ui_pick_map alpha Alpha");
    // The drawing thread uses this object by reference, so it is declared before the thread and
    // must outlive it.
    testing_support::OverlayInput input{*host};
    // As a real overlay does: frames drawn on a thread of their own while the game thread
    // replaces the maps (each version of the file makes a new map).
    std::thread overlay([&] {
        for (int i = 0; i < 100; ++i) {
            input.frame();
        }
    });
    for (int i = 0; i < 40; ++i) {
        writeMapFile("a.cfg", File("alpha", "Alpha", "# version " + std::to_string(i) + "\n"));
        reload();
    }
    // Joined before the lists are read, so no frame is being drawn during the check. A thread that
    // is still joinable when it is destroyed would end the program.
    overlay.join();
    EXPECT_EQ(selector().mapTitles.at(selector().selectedMap), "Alpha");
}

}  // namespace
