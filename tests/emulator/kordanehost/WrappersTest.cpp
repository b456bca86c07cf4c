// Wrappers are handles: a handle that names nothing (any more) reads as null and is inert.
#include <gtest/gtest.h>

#include "HostFixture.h"
#include "host/GameWrapper.h"

namespace {

class WrappersTest : public testing_support::HostFixture {};

// The plugin manager is the exception: it is available with no map loaded.
TEST_F(WrappersTest, OutsideAGameEverythingIsNull) {
    GameWrapper game(42);
    EXPECT_TRUE(game.GetLocalCar().IsNull());
    EXPECT_TRUE(game.GetGameEventAsServer().IsNull());
    EXPECT_TRUE(game.GetMainSequence().IsNull());
    EXPECT_FALSE(game.IsInFreeplay());
    EXPECT_FALSE(game.GetPluginManager().IsNull());
}

// The handles are taken while the map is running and kept across sim_leave, so the later checks
// use wrappers that were once valid.
TEST_F(WrappersTest, StaleAndForeignHandlesAreNullAndInert) {
    GameWrapper game(42);
    run("sim_map test");
    CarWrapper car = game.GetLocalCar();
    PriWrapper player = car.GetPRI();
    ServerWrapper server = game.GetGameEventAsServer();
    ASSERT_FALSE(car.IsNull());
    EXPECT_EQ(player.GetPlayerID(), 1);

    // A ball's handle is not a car, and made-up numbers name nothing.
    EXPECT_TRUE(CarWrapper(server.GetBall().memory_address).IsNull());
    EXPECT_TRUE(PriWrapper(12345).IsNull());
    // Calls can be chained on a null wrapper: the name of a player that does not exist is itself
    // null.
    EXPECT_TRUE(PriWrapper(12345).GetPlayerName().IsNull());

    run("sim_leave");
    EXPECT_TRUE(car.IsNull());
    EXPECT_TRUE(player.IsNull());
    EXPECT_TRUE(server.GetCars().IsNull());
    EXPECT_EQ(server.GetGameBalls().Count(), 0);
    // A write through a stale handle must do nothing, and the reads after it give default values:
    // a zero vector, and zero boost even through a component of the missing car.
    car.SetLocation({1, 2, 3});
    EXPECT_EQ(car.GetLocation(), Vector{});
    EXPECT_EQ(car.GetBoostComponent().GetCurrentBoostAmount(), 0.0f);
}

// On a client the local car exists but the server object does not, so code that needs the server
// has to check for null even inside a map.
TEST_F(WrappersTest, ClientSideHasNoServerButHasACar) {
    GameWrapper game(42);
    run("sim_map orvelstomb client");
    EXPECT_TRUE(game.GetGameEventAsServer().IsNull());
    EXPECT_FALSE(game.GetLocalCar().IsNull());
    EXPECT_FALSE(game.IsInFreeplay());
}

TEST_F(WrappersTest, BallListShrinksAsBallsAreDestroyed) {
    GameWrapper game(42);
    run("sim_map test");
    ServerWrapper server = game.GetGameEventAsServer();
    server.SpawnBall({1, 0, 0}, true, false);
    server.SpawnBall({2, 0, 0}, true, false);
    // The map's own ball plus the two spawned make three. The list is fetched once and not again,
    // so the count of 2 after the destroy shows that it follows the game and is no snapshot.
    auto balls = server.GetGameBalls();
    ASSERT_EQ(balls.Count(), 3);
    balls.Get(0).DoDestroy();
    EXPECT_EQ(balls.Count(), 2);
    // An index past the end gives a null ball.
    EXPECT_TRUE(balls.Get(5).IsNull());
    run("expect balls 2");
}

// The variables are created as b, a, Z but come back as Z, a, b: the order compares character
// codes, where capitals precede small letters.
TEST_F(WrappersTest, SequenceVariablesAreOrderedByNameAndWrittenOnlyAsTheirOwnKind) {
    GameWrapper game(42);
    run("sim_map test");
    run("sim_kismet b int 3");
    run("sim_kismet a bool true");
    run("sim_kismet Z string hello");
    auto variables = game.GetMainSequence().GetAllSequenceVariables(false);
    std::vector<std::string> names;
    for (auto& [name, variable] : variables) {
        names.push_back(name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Z", "a", "b"}));
    auto b = variables.at("b");
    EXPECT_TRUE(b.IsInt());
    // Reading an int variable as a float gives 0, not its value 3 converted.
    EXPECT_EQ(b.GetFloat(), 0.0f);
    b.SetBool(true);
    b.SetInt(4);
    // Checked through the console, so the write is seen in the game's own variable and not just in
    // the wrapper.
    run("expect kismet b 4");
    variables.at("Z").SetString("bye");
    run("expect kismet Z bye");
}

}  // namespace
