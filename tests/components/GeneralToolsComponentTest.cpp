// The mutators, the mirrors and the live state editor.
#include "components/GeneralToolsComponent.h"

#include <gtest/gtest.h>

#include <utility>

#include "PluginInHost.h"

namespace {

// Drives the plugin with the host's text commands and checks what reaches the cvars, the car and
// its input. Cvar mirrors and buttons are checked right after the command, while boost and air
// roll need a map and a tick before their effect can be seen. Two cases also cast the plugin's
// first component and read its fields, taking stateMutex for the live state. The live editor cases
// depend on order: enter a map, tick, then open the tab before editing.
class GeneralToolsTest : public testing_support::PluginInHost {};

// Each pair is written from one side and read from the other: gravity goes from the game's cvar to
// the mutator, speed from the mutator to the game's cvar.
TEST_F(GeneralToolsTest, MirrorsFollowEachOtherBothWaysWithoutALoop) {
    run("expect cvar speedrun_mutator_game_gravity -650");
    run("sv_soccar_gravity -325");
    run("expect cvar speedrun_mutator_game_gravity -325");
    run("speedrun_mutator_game_speed 1.5");
    run("expect cvar sv_soccar_gamespeed 1.5");
    run("speedrun_mutator_game_speed 1.5");  // the same text: nothing more to do
}

TEST_F(GeneralToolsTest, PresetsAndRadioButtonsWriteTheirExactValues) {
    run("ui_open");
    run("ui_click General Tools/Game Gravity/Zero");
    run("expect cvar sv_soccar_gravity -0.001");
    run("ui_click General Tools/Game Gravity/Inverse");
    run("expect cvar sv_soccar_gravity 650");
    run("ui_click General Tools/Game Gravity/Default");
    run("expect cvar sv_soccar_gravity -650");
    run("ui_click General Tools/Game Speed/Slow-mo");
    run("expect cvar sv_soccar_gamespeed 0.67");
    run("ui_click General Tools/Boost Mutator/Unlimited Boost");
    run("expect cvar speedrun_mutator_car_boost 2");
    run("ui_click General Tools/Air Roll Mutator/Force Air Roll Right");
    run("expect cvar speedrun_mutator_car_airroll 3");
}

TEST_F(GeneralToolsTest, BoostModeActsEveryFreePlayTickOnly) {
    // The component is found by position, so it must stay first in the plugin's list; with another
    // type there, the reference cast throws std::bad_cast.
    auto& tools = dynamic_cast<GeneralToolsComponent&>(*plugin->components[0].second);
    run("speedrun_mutator_car_boost 3");
    EXPECT_EQ(tools.boostMode, 0) << "any value but 1 and 2 means off";
    run("speedrun_mutator_car_boost 2");
    run("sim_map test");
    run("sim_boost 0.2");
    run("sim_tick");
    run("expect boost 100");
    // Drained a second time because a mode that filled the boost just once, when set, would pass
    // the first check and leave 0.2 here.
    run("sim_boost 0.2");
    run("sim_tick");
    run("expect boost 100");
    run("sim_map test online");
    run("sim_boost 0.2");
    run("sim_tick");
    run("expect boost 0.2");
    EXPECT_EQ(tools.boostMode, 2) << "the mode stays set outside free play";
    run("speedrun_mutator_car_boost 1");
    run("sim_map test");
    run("sim_tick");
    run("expect boost 0");
}

TEST_F(GeneralToolsTest, ForcedAirRollWritesOnlyTheRollAxis) {
    run("sim_map test");
    run("sim_input throttle 1");
    run("sim_input steer -0.5");
    run("sim_input roll 0.3");
    run("sim_input jump 1");
    // Mode 0 runs last, so the player's own 0.3 has to come back after -1, 1 and 0 were forced; a
    // mode that overwrote the stored input would fail there.
    for (const auto& [mode, roll] : std::vector<std::pair<const char*, const char*>>{
             {"2", "-1"}, {"3", "1"}, {"1", "0"}, {"0", "0.3"}}) {
        run(std::string("speedrun_mutator_car_airroll ") + mode);
        run("sim_tick");
        run(std::string("expect input roll ") + roll);
        run("expect input throttle 1");
        run("expect input steer -0.5");
        run("expect input jump 1");
    }
}

TEST_F(GeneralToolsTest, LiveEditorAppliesACommittedEditToTheGame) {
    run("sim_map test");
    run("sim_tick 2");
    run("ui_open");
    run("ui_input General Tools/Car State (click any value to edit)/position (x,y,z) 10 20 30");
    run("expect car 10 20 30");
    run("ui_input General Tools/Ball State (click any value to edit)/velocity (x,y,z) 0 0 0");
}

// The live state is captured for the tab on screen only: closed, or another tab shown, the
// tick captures nothing and the held state may no longer be edited.
TEST_F(GeneralToolsTest, LiveStateIsCapturedOnlyWhileTheTabIsDrawn) {
    auto& tools = dynamic_cast<GeneralToolsComponent&>(*plugin->components[0].second);
    const auto captured = [&tools] {
        // One lock covers both reads, so position and server belong to the same moment, and the
        // returned pair holds copies that outlive the lock.
        std::lock_guard lock(tools.stateMutex);
        return std::pair(tools.liveState.car.location.X, tools.liveStateServer != 0);
    };
    run("sim_map test");
    run("sim_car 100 200 300");
    run("sim_tick 2");
    EXPECT_FALSE(captured().second) << "the window is closed";
    run("ui_open");
    EXPECT_EQ(captured(), std::pair(100.0f, true));
    for (const char* away : {"ui_close", "ui_tab Save States"}) {
        SCOPED_TRACE(away);
        run("ui_open");
        run("ui_tab General Tools");
        run(away);
        // The tab still counts as drawn for a while after its last frame. The car moves only once
        // these ticks have passed, so an X still at 100 shows that capture stopped.
        run("sim_tick " + std::to_string(RecentlyDrawn::kTicks));
        run("sim_car 5 6 7");
        run("sim_tick 2");
        EXPECT_EQ(captured(), std::pair(100.0f, false));
        // Puts the car back for the next pass, which reopens the tab and again expects 100 to be
        // held.
        run("sim_car 100 200 300");
    }
}

TEST_F(GeneralToolsTest, LiveEditorNeverAppliesAStateFromAMatchThatHasEnded) {
    const std::string carPosition =
        "ui_input General Tools/Car State (click any value to edit)/position (x,y,z) 10 20 30";
    run("sim_map test");
    run("sim_car 100 200 300");
    run("sim_tick 2");
    run("ui_open");
    for (const char* elsewhere : {"sim_map other online", "sim_leave"}) {
        SCOPED_TRACE(elsewhere);
        run(elsewhere);
        run("sim_tick 2");
        if (std::string(elsewhere) != "sim_leave") {
            run("sim_car 5 6 7");
        }
        // The edit must be refused, and the car is checked two ticks later so that a write applied
        // late would show as 10 20 30 instead of 5 6 7.
        EXPECT_FALSE(attempt(carPosition).ok);
        run("sim_tick 2");
        if (std::string(elsewhere) != "sim_leave") {
            run("expect car 5 6 7");
        }
    }
    // Back in free play the editor holds the new match's state again.
    run("sim_map test");
    run("sim_tick 2");
    run(carPosition);
    run("expect car 10 20 30");
}

}  // namespace
