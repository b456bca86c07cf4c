// Every row of every checkpoint table, read back from the simulated world: car location,
// rotation and boost, each ball, and the level-script variables.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "MapsInHost.h"

namespace {

// Runs each table row as a checkpoint command in the simulated game and compares the world with
// the row afterwards. For each row the test loads the map, puts the car, boost and script
// variables into a state that differs from what the row expects, runs the command built from key
// and checkpoint number, and then reads everything back under the world's lock. The rows share one
// host, so this preparation is also what keeps the result of one row from passing for the next.
struct Row {
    const char* key;
    int checkpoint;
    Vector car;
    Rotator rotation;
    // A fraction of a full tank, from 0 to 1, as in the simulated car.
    float boost;
    std::vector<Vector> balls;  // in spawn order; empty: the balls are left alone
    // Script variables and the values the checkpoint must give them; empty when the row has none
    // to check.
    std::vector<std::pair<const char*, int>> ints;
};

constexpr Rotator kTutorial{-100, 16384, 0};
// For rows that share the same pitch and roll and differ only in yaw. A row with another pitch,
// like the one for sjr3, writes its rotation out in full.
constexpr Rotator Yaw(int yaw) {
    return {-100, yaw, 0};
}

// The published tables, written out again here so that a mistyped number in the code shows.
const Row kRows[] = {
    {"tutorialbasic", 1, {0, -4667, 17}, kTutorial, 0, {{0, 0, 93.15f}}, {}},
    {"tutorialbasic", 2, {0, -4667, 17}, kTutorial, 0, {{0, 0, 244}}, {}},
    {"tutorialbasic", 3, {0, 4437, 17}, kTutorial, 0, {{0, 4752, 208}}, {}},
    {"tutorialbasic", 4, {0, -4667, 17}, kTutorial, 0.333f, {{0, 3200, 93.15f}}, {}},
    {"tutorialbasic", 5, {0, -4784, 17}, {-100, 0, 0}, 0, {{0, 176, 93.15f}}, {}},
    {"tutorialbasic", 6, {0, -3207, 17}, kTutorial, 0, {{0, 0, 93.15f}}, {}},
    {"tutorialadvanced", 3, {0, -2511.89f, 17.01f}, kTutorial, 0, {{0, 4224, 93.15f}}, {}},
    {"tutorialadvanced",
     4,
     {0, -4859, 17.01f},
     kTutorial,
     0,
     {{2048, 960, 416}, {1024, 3008, 512}, {0, -1600, 416}, {-1024, 1472, 512}, {-2048, -64, 416}},
     {}},
    {"tutorialadvanced",
     5,
     {0, -4859, 17.01f},
     kTutorial,
     1,
     {{2559.99f, -3167.99f, 864}, {1919.99f, 2720.01f, 736}, {-2432.01f, 2720.01f, 608}},
     {}},
    {"drusksbeach",
     1,
     {11429.07f, -25964.96f, 50},
     Yaw(3968),
     1,
     {},
     {{"Player1CPCount", 0}, {"Player1Count", 30}}},
    {"drusksbeach",
     2,
     {7217.72f, -16505.14f, 0},
     Yaw(12896),
     1,
     {},
     {{"Player1CPCount", 1}, {"Player1Count", 39}}},
    {"drusksbeach",
     3,
     {1581.56f, 793.88f, 20},
     Yaw(-16640),
     1,
     {},
     {{"Player1CPCount", 2}, {"Player1Count", 61}}},
    {"drusksbeach",
     4,
     {-4065.12f, -12098.14f, 70},
     Yaw(19840),
     1,
     {},
     {{"Player1CPCount", 3}, {"Player1Count", 70}}},
    {"drusksbeach",
     5,
     {-6041.78f, 3165.77f, 0},
     Yaw(23648),
     1,
     {},
     {{"Player1CPCount", 4}, {"Player1Count", 76}}},
    {"drusksbeach",
     6,
     {10414.92f, 5010.13f, 0},
     Yaw(-8064),
     1,
     {},
     {{"Player1CPCount", 5}, {"Player1Count", 84}}},
    {"drusksbeach",
     7,
     {17088.68f, 9103.98f, 110},
     Yaw(26048),
     1,
     {},
     {{"Player1CPCount", 6}, {"Player1Count", 91}}},
    {"drusksbeach",
     8,
     {12386.14f, 15565.47f, 110},
     Yaw(-4128),
     1,
     {},
     {{"Player1CPCount", 7}, {"Player1Count", 118}}},
    {"drusksbeach",
     9,
     {10192.17f, 21147.19f, 0},
     Yaw(21472),
     1,
     {},
     {{"Player1CPCount", 8}, {"Player1Count", 126}}},
    {"drusksbeach",
     10,
     {-868.84f, 13827.73f, 0},
     Yaw(31648),
     1,
     {},
     {{"Player1CPCount", 9}, {"Player1Count", 155}}},
    {"drusksbeach",
     11,
     {-13317.81f, 7834.1f, 0},
     Yaw(-21824),
     1,
     {},
     {{"Player1CPCount", 10}, {"Player1Count", 172}}},
    {"sjr2", 2, {-3426.04f, -28281.11f, 6408.91f}, Yaw(-6352), 1, {}, {{"Level", 2}}},
    {"sjr2", 3, {13492.1f, -40001.82f, 6408.91f}, Yaw(544), 1, {}, {{"Level", 3}}},
    {"sjr2", 4, {37018.63f, -32405.27f, 6408.91f}, Yaw(16175), 1, {}, {{"Level", 4}}},
    {"sjr2", 5, {42738.64f, -6853.12f, 6408.91f}, Yaw(19100), 1, {}, {{"Level", 5}}},
    {"sjr2", 6, {35231.16f, 14098.31f, 6408.91f}, Yaw(25196), 1, {}, {{"Level", 6}}},
    {"sjr2", 7, {16083.3f, 33961.22f, 6408.91f}, Yaw(25196), 1, {}, {{"Level", 7}}},
    {"sjr2", 8, {4455.69f, 53617.48f, 6408.91f}, Yaw(-29508), 1, {}, {{"Level", 8}}},
    {"sjr2", 9, {-5744.28f, 37085.43f, 6408.91f}, Yaw(-25604), 1, {}, {{"Level", 9}}},
    {"sjr2", 10, {-19878.63f, 27680.63f, 6408.91f}, Yaw(-19440), 1, {}, {{"Level", 10}}},
    {"sjr2", 11, {-31937.28f, 3628.14f, 6408.91f}, Yaw(-16368), 1, {}, {{"Level", 11}}},
    {"sjr3", 1, {-6793, -8487, 719}, {0, -16386, 0}, 1, {}, {{"Level", 1}}},
};

class CheckpointTables : public testing_support::MapsInHost {};

TEST_F(CheckpointTables, EveryRowPlacesTheCarAndBallsAndSetsTheVariables) {
    for (const Row& row : kRows) {
        const std::string key = row.key;
        // Adds the map and checkpoint to each failure message, as the same checks run for all the
        // rows.
        SCOPED_TRACE(key + " checkpoint " + std::to_string(row.checkpoint));
        // The two tutorials are started by a command of their own; the other keys are passed to
        // sim_map as they are.
        if (key == "tutorialbasic" || key == "tutorialadvanced") {
            run(key == "tutorialbasic" ? "sim_tutorial basic" : "sim_tutorial advanced");
        } else {
            run("sim_map " + key);
        }
        for (const auto& [name, value] : row.ints) {
            // No row expects -1, so a variable that the checkpoint forgets to set is noticed.
            // Checkpoint 1 of drusksbeach, for example, expects Player1CPCount to be 0, which an
            // untouched variable might already hold.
            run(std::string("sim_kismet ") + name + " int -1");
        }
        // A location and rotation that no row uses, so a command that leaves the car alone can't
        // pass.
        run("sim_car 1 2 3 10 20 30");
        // Half boost is in no row either: they expect 0, 0.333 or 1.
        run("sim_boost 0.5");
        run("speedrun_maptools_" + key + "_cp" + std::to_string(row.checkpoint));

        // Taken after the row's last command and held while the pointers into the world are in
        // use. It is released at the end of each pass, before the next row runs its commands.
        std::lock_guard lock(host->world().mutex());
        emu::World& world = host->world();
        const emu::Car* car = world.localCar();
        // Stops the whole test, since the checks below read through the pointer. A wrong number is
        // only an EXPECT, so the remaining rows are still compared.
        ASSERT_NE(car, nullptr);
        EXPECT_FLOAT_EQ(car->body.location.X, row.car.X);
        EXPECT_FLOAT_EQ(car->body.location.Y, row.car.Y);
        EXPECT_FLOAT_EQ(car->body.location.Z, row.car.Z);
        EXPECT_EQ(car->body.rotation.Pitch, row.rotation.Pitch);
        EXPECT_EQ(car->body.rotation.Yaw, row.rotation.Yaw);
        EXPECT_EQ(car->body.rotation.Roll, row.rotation.Roll);
        EXPECT_FLOAT_EQ(car->body.velocity.X + car->body.velocity.Y + car->body.velocity.Z, 0);
        EXPECT_FLOAT_EQ(car->boost, row.boost);
        // For a row without balls nothing is checked here, neither their number nor their places.
        if (!row.balls.empty()) {
            const auto& balls = world.match()->balls;
            // The sizes must agree before the loop, which uses one index for both lists. This also
            // catches balls left over from before the checkpoint.
            ASSERT_EQ(balls.size(), row.balls.size());
            for (std::size_t i = 0; i < balls.size(); ++i) {
                // The match holds references to its balls, and the world turns each into the ball
                // itself. Their order is the spawn order, so a checkpoint that makes the right
                // balls in another order fails.
                const emu::Ball* ball = world.findBall(balls[i]);
                EXPECT_FLOAT_EQ(ball->body.location.X, row.balls[i].X) << "ball " << i;
                EXPECT_FLOAT_EQ(ball->body.location.Y, row.balls[i].Y) << "ball " << i;
                EXPECT_FLOAT_EQ(ball->body.location.Z, row.balls[i].Z) << "ball " << i;
                EXPECT_FLOAT_EQ(ball->body.velocity.X + ball->body.velocity.Y, 0) << "ball " << i;
            }
        }
        for (const auto& [name, value] : row.ints) {
            // at() throws when the variable doesn't exist, so a missing name fails the test and is
            // not read as 0.
            EXPECT_EQ(world.match()->kismet.at(name).intValue, value) << name;
        }
    }
}

}  // namespace
