// The nine save slots, their commands and tab, and savestates.txt across restarts.
#include "components/SaveStatesComponent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "PluginInHost.h"
#include "components/StateEditors.h"
#include "components/WholeFile.h"
#include "practice/SlotsStore.h"

namespace {

// Drives the save slots through the host's console, by command and by the panel's tab. Results are
// read back from the car's state, the log and the text of the slots file. Most tests move the car
// between a save and a load, so that its position tells which slot, if any, was applied. Tests
// that prepare the slots file write it before a restart or before the next save, the two points at
// which the plugin is expected to read it.
class SaveStatesTest : public testing_support::PluginInHost {
  protected:
    std::filesystem::path slotsFile() const { return SlotsStore::FileIn(dir.path()); }
    std::string slotsText() const { return wholefile::Read(slotsFile()).text; }
};

TEST_F(SaveStatesTest, EachCommandActsOnItsSlotOrTheSelectedOne) {
    run("sim_map test");
    struct Case {
        const char* command;
        const char* carAfter;  // where the car is after the command
        const char* said;      // the console line it gives after "Save states: ", or ""
    };
    // The car stands at 1 1 1 before each command; a save moves it to 2 2 2 first.
    for (const Case& c : {
             Case{"speedrun_savestate_load", "1 1 1", ""},  // nothing saved yet
             Case{"speedrun_savestate_save 3", "2 2 2", ""},
             Case{"speedrun_savestate_load", "1 1 1", ""},  // slot 1, the selected one, is empty
             Case{"speedrun_savestate_slot 3", "1 1 1", ""},
             Case{"speedrun_savestate_load", "2 2 2", ""},
             Case{"speedrun_savestate_load 9", "1 1 1", ""},  // empty: silently nothing
             Case{"speedrun_savestate_slot 0", "1 1 1",
                  "speedrun_savestate_slot takes a slot number from 1 to 9, not \"0\"."},
             Case{"speedrun_savestate_slot", "1 1 1",
                  "speedrun_savestate_slot takes a slot number from 1 to 9."},
             Case{"speedrun_savestate_load 10", "1 1 1",
                  "speedrun_savestate_load takes at most one slot number from 1 to 9, not "
                  "\"10\"."},
             Case{"speedrun_savestate_load 3 4", "1 1 1",
                  "speedrun_savestate_load takes at most one slot number from 1 to 9, not \"3 "
                  "4\"."},
             Case{"speedrun_savestate_save -2", "2 2 2",
                  "speedrun_savestate_save takes at most one slot number from 1 to 9, not "
                  "\"-2\"."},
             Case{"speedrun_savestate_load", "2 2 2", ""},  // slot 3 is still the selected one
             Case{"speedrun_savestate_save", "2 2 2", ""},  // into slot 3
             Case{"speedrun_savestate_load 1", "1 1 1", ""},
         }) {
        SCOPED_TRACE(c.command);
        const std::string command = c.command;
        // The two positions tell a load's source: a load starts at 1 1 1, so ending at 2 2 2 means
        // that a filled slot was applied, and staying means that nothing was. The slots carry over
        // from case to case, so the order of the list matters.
        run(command.starts_with("speedrun_savestate_save") ? "sim_car 2 2 2" : "sim_car 1 1 1");
        // Cuts out what this one command writes, so that a case with "" also checks that the
        // command stays silent.
        const size_t before = log().size();
        run(command);
        const std::string said = log().substr(before);
        run(std::string("expect car ") + c.carAfter);
        // The whole text is compared, not searched: a second line or a missing line end would fail
        // the case too.
        EXPECT_EQ(said, *c.said ? std::string("Save states: ") + c.said + "\n" : "");
    }
}

TEST_F(SaveStatesTest, SlotsOutliveARestart) {
    run("sim_map test");
    run("sim_car 10 20 30 0 8192 0");
    run("sim_car_velocity 5 0 0");
    run("sim_boost 0.3");
    run("speedrun_savestate_save 2");
    // The second slot gets another position, so that loading slot 2 after the restart cannot pass
    // with the values of slot 8.
    run("sim_car 40 50 60");
    run("speedrun_savestate_save 8");
    restart();
    // The restarted plugin has saved nothing itself, so whatever the load applies must have come
    // from the file.
    run("sim_map other");
    run("speedrun_savestate_load 2");
    run("sim_state");
    EXPECT_TRUE(logged("location (10, 20, 30) rotation (0, 8192, 0) velocity (5, 0, 0) boost 0.3"))
        << log();
    run("speedrun_savestate_load 8");
    run("expect car 40 50 60");
    run("ui_open");
    run("ui_tab Save States");
    run("expect ui_text Slot 2: Tutorial Basic, saved");
    run("expect ui_text Slot 8: Tutorial Basic, saved");
}

TEST_F(SaveStatesTest, ADamagedFileKeepsItsGoodSlotsAndIsNotWrittenUntilASave) {
    std::filesystem::create_directories(slotsFile().parent_path());
    const std::string damaged =
        "slot 1 car 1 2 3 0 0 0 0 0 0 0 0 0 1 ball 0 0 93 0 0 0 0 0 0 0 0 0\n"
        "slot 2 car 4 5\n"
        "slot 12 car 1 2 3 0 0 0 0 0 0 0 0 0 1 ball 0 0 93 0 0 0 0 0 0 0 0 0\n"
        "slot 4 car 7 8 9 0 0 0 0 0 0 0 0 0 1 ball 0 0 93 0 0 0 0 0 0 0 0 0\n";
    // Binary mode keeps the line ends as written on Windows too; the file is compared with this
    // text byte for byte further down.
    std::ofstream(slotsFile(), std::ios::binary) << damaged;
    restart();
    const std::string shown = wholefile::Shown(slotsFile());
    // One line sums up the two bad lines and what happens to the file; each bad line then gets its
    // own message with its line number, 2 and 3.
    EXPECT_TRUE(logged("Save states: " + shown +
                       " has 2 lines that hold no slot; the other slots are loaded, and the file "
                       "is kept as it is until a slot is saved."))
        << log();
    EXPECT_TRUE(
        logged("Save states: " + shown + ":2: slot 2: the line ends where the car's z should be."))
        << log();
    EXPECT_TRUE(logged("Save states: " + shown +
                       ":3: the slot must be a whole number from 1 to 9, not '12'."))
        << log();
    run("sim_map test");
    run("speedrun_savestate_load 4");
    run("expect car 7 8 9");
    run("speedrun_savestate_load 1");
    run("expect car 1 2 3");
    // Selects the slot that the save without a number fills below.
    run("speedrun_savestate_slot 5");
    EXPECT_EQ(slotsText(), damaged) << "loading and selecting write nothing";
    // The first save rewrites the file from the slots in memory: 1 and 4 from the old file and the
    // new 5. The line that could not be read as slot 2 is gone from then on.
    run("speedrun_savestate_save");
    const std::string written = slotsText();
    EXPECT_NE(written.find("slot 1 "), std::string::npos) << written;
    EXPECT_NE(written.find("slot 4 "), std::string::npos) << written;
    EXPECT_NE(written.find("slot 5 map \"tutorialbasic\" \"Tutorial Basic\" saved"),
              std::string::npos)
        << written;
    EXPECT_EQ(written.find("slot 2 "), std::string::npos) << written;
}

TEST_F(SaveStatesTest, AnEditByHandWhileThePluginRunsIsReadBeforeTheNextSave) {
    run("sim_map test");
    run("sim_car 1 1 1");
    run("speedrun_savestate_save 1");
    // The temporary stream closes at the end of this statement, so the added line is on disk
    // before the next command runs.
    std::ofstream(slotsFile(), std::ios::app)
        << "slot 6 car 6 6 6 0 0 0 0 0 0 0 0 0 1 ball 0 0 93 0 0 0 0 0 0 0 0 0\n";
    run("sim_car 2 2 2");
    // Saving writes the whole set of slots. If the plugin wrote only what it held in memory, the
    // line for slot 6 would be lost here.
    run("speedrun_savestate_save 2");
    const std::string written = slotsText();
    EXPECT_NE(written.find("slot 6 car 6 6 6"), std::string::npos) << written;
    // The line must also have reached the plugin's own slots, not just survived in the file.
    run("speedrun_savestate_load 6");
    run("expect car 6 6 6");
}

TEST_F(SaveStatesTest, AFolderThatCannotBeWrittenIsSaidOnceAndTheSlotsStay) {
    std::filesystem::create_directories(dir.path() / "data");
    // A regular file takes the name of the folder that the slots file needs, so that folder cannot
    // be created and the write fails.
    std::ofstream(dir.path() / "data" / "splitwright") << "a file where the folder should be";
    run("sim_map test");
    run("sim_car 1 2 3");
    run("speedrun_savestate_save 1");
    // This save fails in the same way, yet must not repeat the message.
    run("speedrun_savestate_save 2");
    const std::string line = "Save states: cannot write " + wholefile::Shown(slotsFile()) + ": ";
    const std::string all = log();
    // The line ends before the system's own reason, whose wording differs between platforms. A
    // second search from just past the first hit shows whether it was repeated.
    const size_t first = all.find(line);
    ASSERT_NE(first, std::string::npos) << all;
    EXPECT_EQ(all.find(line, first + 1), std::string::npos) << "said once";
    run("sim_car 0 0 0");
    // Slot 2 was saved after the failure had been reported, so this shows that slots are still
    // kept in memory when the file cannot be written.
    run("speedrun_savestate_load 2");
    run("expect car 1 2 3");
}

TEST_F(SaveStatesTest, LoadBeforeAnySaveAndSaveOutsideFreePlayDoNothing) {
    run("sim_map test");
    run("sim_car 5 5 5");
    run("speedrun_savestate_load");
    run("expect car 5 5 5");
    run("sim_map test online");
    // First an online match, then no match at all: neither save may fill a slot.
    run("speedrun_savestate_save now");
    run("sim_leave");
    run("speedrun_savestate_save");
    run("sim_map test");
    run("sim_car 5 5 5");
    // The load is the probe: if one of the saves had stored a state, it would be applied here and
    // could move the car away from 5 5 5.
    run("speedrun_savestate_load");
    run("expect car 5 5 5");
}

TEST_F(SaveStatesTest, StateSavedInOneFreePlayMapLoadsInAnother) {
    run("sim_map first");
    run("sim_car 100 200 300 0 8192 0");
    run("sim_car_velocity 10 0 0");
    run("sim_boost 0.5");
    run("sim_ball 1 2 93.15");
    run("speedrun_savestate_save");
    run("sim_map second");
    run("speedrun_savestate_load");
    run("sim_state");
    EXPECT_TRUE(
        logged("location (100, 200, 300) rotation (0, 8192, 0) velocity (10, 0, 0) boost 0.5"));
    EXPECT_TRUE(logged("ball: location (1, 2, 93.15)"));
    // The slot is filled by now, so it is the online match alone that must stop this load.
    run("sim_map online online");
    run("sim_car 7 7 7");
    run("speedrun_savestate_load");
    run("expect car 7 7 7");
}

TEST_F(SaveStatesTest, EditsReachTheSlotOnlyWithEnterAndBoostIsAPercentage) {
    run("sim_map test");
    run("ui_open");
    run("ui_tab Save States");
    EXPECT_FALSE(attempt("ui_click Save States/Load State").ok) << "nothing saved yet";
    run("ui_click Save States/Save State");
    // Typed without Enter, so the slot keeps the position it was saved with, and the load below
    // puts the car back at its start, 0 -4608 17.
    run("ui_type Save States/Car State (click any value to edit)/position (x,y,z) 1 2 3");
    run("ui_click Save States/Load State");
    run("expect car 0 -4608 17");
    run("ui_input Save States/Car State (click any value to edit)/position (x,y,z) 1 2 3");
    // The field takes percent while the slot holds a fraction: 150 becomes 1.5, and it is not cut
    // to a full tank of 1.
    run("ui_input Save States/Car State (click any value to edit)/boost 150");
    run("ui_click Save States/Load State");
    run("expect car 1 2 3");
    run("expect boost 1.5");
    run("sim_leave");
    EXPECT_FALSE(attempt("ui_click Save States/Save State").ok) << "greyed out outside free play";
}

TEST(SpeedBarTest, FractionOfTopSpeed) {
    // The bar is full at 2300, so 1150 gives 1150 / 2300 = 0.5, and 5000 is held at 1 instead of
    // running past the end.
    EXPECT_FLOAT_EQ(SpeedBarFraction(1150.0f), 0.5f);
    EXPECT_FLOAT_EQ(SpeedBarFraction(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(SpeedBarFraction(2300.0f), 1.0f);
    EXPECT_FLOAT_EQ(SpeedBarFraction(5000.0f), 1.0f);
}

}  // namespace
