// The save-state slot and its tab.
#include "components/SaveStatesComponent.h"

#include <gtest/gtest.h>

#include "PluginInHost.h"
#include "components/StateEditors.h"

namespace {

class SaveStatesTest : public testing_support::PluginInHost {};

TEST_F(SaveStatesTest, LoadBeforeAnySaveAndSaveOutsideFreePlayDoNothing) {
    run("sim_map test");
    run("sim_car 5 5 5");
    run("speedrun_savestate_load");
    run("expect car 5 5 5");
    run("sim_map test online");
    run("speedrun_savestate_save now");
    run("sim_leave");
    run("speedrun_savestate_save");
    run("sim_map test");
    run("sim_car 5 5 5");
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
    run("ui_type Save States/Car State (click any value to edit)/position (x,y,z) 1 2 3");
    run("ui_click Save States/Load State");
    run("expect car 0 -4608 17");
    run("ui_input Save States/Car State (click any value to edit)/position (x,y,z) 1 2 3");
    run("ui_input Save States/Car State (click any value to edit)/boost 150");
    run("ui_click Save States/Load State");
    run("expect car 1 2 3");
    run("expect boost 1.5");
    run("sim_leave");
    EXPECT_FALSE(attempt("ui_click Save States/Save State").ok) << "greyed out outside free play";
}

TEST(SpeedBarTest, FractionOfTopSpeed) {
    EXPECT_FLOAT_EQ(SpeedBarFraction(1150.0f), 0.5f);
    EXPECT_FLOAT_EQ(SpeedBarFraction(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(SpeedBarFraction(2300.0f), 1.0f);
    EXPECT_FLOAT_EQ(SpeedBarFraction(5000.0f), 1.0f);
}

}  // namespace
