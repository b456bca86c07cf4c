// The kismet store against the stand-in game's main sequence.
#include "components/KismetVariableManager.h"

#include <gtest/gtest.h>

#include "HostFixture.h"

namespace {

constexpr const char* kTick = "Function TAGame.Car_TA.SetVehicleInput";
constexpr const char* kInitGame = "Function TAGame.GameEvent_Soccar_TA.InitGame";
constexpr const char* kDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
constexpr const char* kTutorialDestroyed = "Function TAGame.GameEvent_Tutorial_TA.Destroyed";

class KismetStoreTest : public testing_support::HostFixture {
  protected:
    KismetVariableManager store{std::make_shared<GameWrapper>(42)};
};

TEST_F(KismetStoreTest, WithoutAMainSequenceTheListIsEmptyAndReadsAreDefaults) {
    store.Refresh();
    EXPECT_TRUE(store.GetVariables().empty());
    EXPECT_FALSE(store.GetBool("Timer"));
    EXPECT_EQ(store.GetInt("Level"), 0);
    EXPECT_EQ(store.GetString("displaytimer"), "");
    EXPECT_EQ(store.Find("Level").type, KismetVariableType::Unknown);
    store.SetInt("Level", 5);  // nothing to write to
}

TEST_F(KismetStoreTest, RefreshReadsEveryKindInTheHostsOrder) {
    run("sim_map test");
    run("sim_kismet b_flag bool true");
    run("sim_kismet a_level int -4");
    run("sim_kismet c_speed float 2.5");
    run("sim_kismet d_spawn vector 1 2 3");
    run("sim_kismet e_text string hello there");
    run("sim_kismet f_list objectlist");
    run("sim_kismet g_actor actor");
    store.Refresh();
    const auto variables = store.GetVariables();
    ASSERT_EQ(variables.size(), 7u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a_level", "-4"},          {"b_flag", "true"},
        {"c_speed", "2.500000"},    {"d_spawn", "Vec(1.000000, 2.000000, 3.000000)"},
        {"e_text", "hello there"},  {"f_list", "Its an object list"},
        {"g_actor", "Its an actor"}};
    const std::vector<std::string> types = {"int",    "bool",        "float", "Vector",
                                            "string", "Object List", "Actor"};
    for (std::size_t i = 0; i < variables.size(); ++i) {
        EXPECT_EQ(variables[i].name, expected[i].first);
        EXPECT_EQ(KismetVariableManager::ValueText(variables[i]), expected[i].second);
        EXPECT_EQ(KismetVariableManager::TypeName(variables[i]), types[i]);
    }
    EXPECT_EQ(store.GetFloat("a_level"), 0.0f) << "the float field, not the integer converted";
    KismetVariable odd;
    odd.type = static_cast<KismetVariableType>(42);
    EXPECT_EQ(KismetVariableManager::TypeName(odd), "Type Not Registered");
    EXPECT_EQ(KismetVariableManager::ValueText(odd), "Type Not Registered");
}

TEST_F(KismetStoreTest, WritesReachTheGameAndTheCacheOnlyAtTheNextRefresh) {
    run("sim_map test");
    run("sim_kismet Level int 1");
    run("sim_kismet displaytimer string 01:07");
    run("sim_kismet Timing bool true");
    run("sim_kismet Spawn vector 1 2 3");
    store.Refresh();
    store.SetInt("Level", 7);
    store.SetString("displaytimer", "");
    run("expect kismet Level 7");
    run("expect kismet displaytimer \"\"");
    EXPECT_EQ(store.GetInt("Level"), 1);
    // A typed write of another kind writes the variable's own cached value.
    store.SetInt("Timing", 0);
    run("expect kismet Timing true");
    KismetVariable spawn = store.Find("Spawn");
    spawn.vectorValue = {9, 9, 9};
    store.Write(spawn);
    run("expect kismet Spawn 1 2 3");
    store.SetInt("Missing", 3);
    store.Refresh();
    EXPECT_EQ(store.GetInt("Level"), 7);
    EXPECT_EQ(store.Find("Missing").type, KismetVariableType::Unknown);
}

TEST_F(KismetStoreTest, EventsRefreshEmptyAndScheduleTheInitGameRefresh) {
    run("sim_map test");
    run("sim_kismet Level int 1");
    store.OnEvent(kTick, false);
    EXPECT_TRUE(store.GetVariables().empty()) << "pre reports are ignored";
    store.OnEvent(kInitGame, true);
    run("sim_kismet Level int 2");
    store.OnEvent(kTick, true);
    EXPECT_EQ(store.GetInt("Level"), 2);
    store.OnEvent(kDestroyed, true);
    EXPECT_TRUE(store.GetVariables().empty());
    run("sim_kismet Level int 3");
    ticks(119);
    EXPECT_TRUE(store.GetVariables().empty());
    ticks(1);
    EXPECT_EQ(store.GetInt("Level"), 3) << "one second after InitGame, whatever came between";
}

TEST_F(KismetStoreTest, ReportsRefreshOncePerTickAndAgainAfterAWrite) {
    constexpr std::uintptr_t kFirstCar = 0x100;
    constexpr std::uintptr_t kSecondCar = 0x200;
    run("sim_map test");
    run("sim_kismet Level int 1");
    store.OnEvent(kTick, true, kFirstCar);
    EXPECT_EQ(store.GetInt("Level"), 1);
    run("sim_kismet Level int 2");
    store.OnEvent(kTick, true, kSecondCar);
    EXPECT_EQ(store.GetInt("Level"), 1) << "the same tick: no second read of every variable";
    store.OnEvent(kTick, true, kFirstCar);
    EXPECT_EQ(store.GetInt("Level"), 2) << "the first car again: a new tick";
    store.SetInt("Level", 3);
    store.OnEvent(kTick, true, kSecondCar);
    EXPECT_EQ(store.GetInt("Level"), 3) << "a write is read back at the next report";
    run("sim_kismet Level int 4");
    store.OnEvent(kTick, true, 0);
    EXPECT_EQ(store.GetInt("Level"), 4) << "an unknown car always refreshes";
}

// The game's cars report in any order: the car that led the tick before may report second
// (car A then B, then B first). The tick begins with B's report, read there by a reader that
// needs the store every tick, and owed from there to the next read without one.
TEST_F(KismetStoreTest, ATickLedByAnotherCarThanTheTickBeforeBeginsWithItsFirstReport) {
    constexpr std::uintptr_t kCarA = 0x100;
    constexpr std::uintptr_t kCarB = 0x200;
    for (const bool withReader : {true, false}) {
        SCOPED_TRACE(withReader ? "a reader every tick" : "no reader");
        KismetVariableManager fresh{std::make_shared<GameWrapper>(42)};
        const int reader = withReader ? fresh.AddReader([] { return true; }) : 0;
        run("sim_map test");
        run("sim_kismet Level int 1");
        fresh.OnEvent(kTick, true, kCarA);
        fresh.OnEvent(kTick, true, kCarB);
        ASSERT_EQ(fresh.GetInt("Level"), 1);
        run("sim_kismet Level int 2");
        fresh.OnEvent(kTick, true, kCarB);
        if (withReader) {
            EXPECT_EQ(fresh.LastRead().front().intValue, 2) << "read at B's report";
        }
        EXPECT_EQ(fresh.GetInt("Level"), 2) << "B leads the new tick";
        run("sim_kismet Level int 3");
        fresh.OnEvent(kTick, true, kCarA);
        EXPECT_EQ(fresh.GetInt("Level"), 2) << "A reports second in B's tick";
        fresh.OnEvent(kTick, true, kCarB);
        EXPECT_EQ(fresh.GetInt("Level"), 3);
        fresh.RemoveReader(reader);
        run("sim_leave");
    }
}

// Without a reader that needs it, a report reads nothing and owes the read; the first read of
// the store, or a write, makes it. A reader that needs it again makes every tick read.
TEST_F(KismetStoreTest, StopsReadingWhileNoReaderNeedsItAndResumesWithThisTicksValues) {
    constexpr std::uintptr_t kCar = 0x100;
    bool needed = true;
    const int reader = store.AddReader([&needed] { return needed; });
    const auto lastLevel = [this] { return store.LastRead().at(0).intValue; };
    run("sim_map test");
    run("sim_kismet Level int 1");
    store.OnEvent(kTick, true, kCar);
    EXPECT_EQ(lastLevel(), 1);
    EXPECT_TRUE(store.IsCurrent());

    needed = false;
    run("sim_kismet Level int 2");
    for (int tick = 0; tick < 3; ++tick) {
        store.OnEvent(kTick, true, kCar);
        EXPECT_EQ(lastLevel(), 1) << "no read at tick " << tick;
        EXPECT_FALSE(store.IsCurrent());
    }
    EXPECT_EQ(store.GetInt("Level"), 2) << "the owed read, made by the reader that came";
    EXPECT_TRUE(store.IsCurrent());
    EXPECT_EQ(lastLevel(), 2);

    // A write after a tick began shows only from the next report on, as with every read.
    run("sim_kismet Level int 3");
    store.OnEvent(kTick, true, kCar);
    store.SetInt("Level", 4);
    EXPECT_EQ(lastLevel(), 3) << "the read owed from before the write, made before it";
    EXPECT_EQ(store.GetInt("Level"), 3);
    store.OnEvent(kTick, true, kCar);
    EXPECT_EQ(store.GetInt("Level"), 4);

    needed = true;
    run("sim_kismet Level int 5");
    store.OnEvent(kTick, true, kCar);
    EXPECT_EQ(lastLevel(), 5) << "read at the report again";
    EXPECT_TRUE(store.IsCurrent());

    store.RemoveReader(reader);
    run("sim_kismet Level int 6");
    store.OnEvent(kTick, true, kCar);
    EXPECT_EQ(lastLevel(), 5) << "a removed reader is not asked";
    store.OnEvent(kDestroyed, true);
    EXPECT_TRUE(store.IsCurrent()) << "no match, nothing owed";
    EXPECT_TRUE(store.GetVariables().empty());
}

// Any match or tutorial that ends takes its variables with it, so the editor shows no stale
// rows at the main menu.
TEST_F(KismetStoreTest, TheEndOfATutorialEmptiesTheStoreToo) {
    run("sim_tutorial advanced");
    run("sim_kismet Section int 2");
    store.OnEvent(kTick, true);
    ASSERT_EQ(store.GetInt("Section"), 2);
    store.OnEvent(kTutorialDestroyed, true);
    EXPECT_TRUE(store.GetVariables().empty());
}

// Typed writes go by the game's variable, not the cache: right after entering a map (nothing
// read yet), and after the variable changed kind since the last read.
TEST_F(KismetStoreTest, TypedWritesFollowTheGamesVariableNotTheCache) {
    run("sim_map test");
    run("sim_kismet Level int 1");
    store.SetInt("Level", 5);
    run("expect kismet Level 5");

    run("sim_kismet Stage bool true");
    store.Refresh();
    run("sim_kismet_remove Stage");
    run("sim_kismet Stage int 3");
    store.SetInt("Stage", 7);
    run("expect kismet Stage 7");
    store.SetBool("Stage", false);
    run("expect kismet Stage 7");
}

}  // namespace
