// The car's place as map-file lines: written as a person would type them, and a line printed by
// speedrun_maptools_where that, pasted into a map file, splits where the car stood.
#include "mapfiles/CarPlace.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

#include "EmbeddedLiveSplit.h"
#include "MapFilesInHost.h"
#include "livesplit-standin/LiveSplitServer.h"
#include "mapfiles/MapFileParser.h"

namespace {

// Checks the car's place as map-file text, first by formatting fixed places and then in a round
// trip through the host. There the place command prints its lines to the console, a helper picks
// them out of the log, and they go unchanged into a map file or the parser. The round trip needs
// LiveSplit connected first, because the words it receives show whether the pasted box splits.
TEST(CarPlaceText, LinesAsAMapFileTakesThem) {
    const struct {
        CarPlace place;
        const char* box;
        const char* action;
    } cases[] = {
        {{{3000, -1200, 17.25f}, {-100, 16384, 0}, 1.0f},
         "local_car_in 3000 -1200 17.25 400 400 300 16384",
         "car 3000 -1200 17.25 -100 16384 0 100"},
        // Turns outside one turn wrap into it, -0 is 0, boost is a rounded percentage.
        {{{-0.001f, 0.004f, -56.5f}, {70000, -40000, 65536}, 0.333f},
         "local_car_in 0 0 -56.5 400 400 300 25536",
         "car 0 0 -56.5 4464 25536 0 33"},
        {{{1, 2, 3}, {0, 32768, -32768}, std::numeric_limits<float>::quiet_NaN()},
         "local_car_in 1 2 3 400 400 300 -32768",
         "car 1 2 3 0 -32768 -32768 0"},
    };
    for (const auto& c : cases) {
        // The box takes its middle and its yaw from the car and has a fixed size. The action keeps
        // all three angles: 70000 - 65536 = 4464, and 32768 becomes -32768. A boost that is not a
        // number is written as 0.
        EXPECT_EQ(c.place.BoxCondition(), c.box);
        EXPECT_EQ(c.place.CheckpointAction(), c.action);
    }
}

class WhereRoundTrip : public testing_support::MapFilesInHost {
  protected:
    void SetUp() override {
        MapFilesInHost::SetUp();
        server = testing_support::StartEmbeddedLiveSplit(*host);
        // One segment, to go with the single split of the map written below.
        run("livesplit_segments 1");
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
    }
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }

    // The line of the console output that begins with prefix.
    std::string printed(const std::string& prefix) const {
        std::istringstream lines(log());
        std::string line;
        std::string found;
        while (std::getline(lines, line)) {
            // Keeps going after a match, so the latest such line wins when the log holds several.
            // The result is empty when there is none.
            if (line.rfind(prefix, 0) == 0) {
                found = line;
            }
        }
        return found;
    }
    // A failed assertion in here leaves only this helper, so the calling test goes on to its next
    // line.
    void play(const std::string& script) {
        const auto result = host->console().runScriptText(script, "play");
        ASSERT_TRUE(result.ok) << result.error << "\n" << log();
    }

    std::unique_ptr<livesplit::LiveSplitServer> server;
};

TEST_F(WhereRoundTrip, ThePastedBoxSplitsWhereTheCarStoodAndNotAwayFromIt) {
    run("sim_map lamp");
    run("sim_car 1234.5 -789.25 301 0 12000 0");
    run("sim_tick 2");
    run("speedrun_maptools_where");
    EXPECT_NE(printed("Car: location 1234.5 -789.25 301, rotation 0 12000 0"), "") << log();
    const std::string box = printed("local_car_in ");
    ASSERT_NE(box, "") << log();
    // The prefix ends before the boost, which is left open.
    EXPECT_NE(printed("car 1234.5 -789.25 301 0 12000 0 "), "") << log();

    // The printed line is used as it stands, as the condition for segment 1.
    writeMapFile("lamp.cfg",
                 "title \"Lamp\"\nkey lamp\nsplits 1\n"
                 "start bool Go becomes true\nsplit segment 1 " +
                     box + "\n");
    reload();
    ASSERT_TRUE(logged("Map files: loaded 1 map.")) << log();
    // The start waits for Go to become true, so it has to be false beforehand. The car also leaves
    // the box, which it would otherwise be standing in when the run starts.
    play("sim_kismet Go bool false\nsim_car 0 0 17\nsim_tick 3\n");
    enable("lamp");
    // The box reaches 200 units to each side and 150 up and down, so 1000 units away is outside at
    // any turn. Only the return to the printed place may split.
    play(
        "sim_kismet Go bool true\nsim_tick 3\nexpect livesplit starttimer\n"
        // 1000 units away along either axis, and straight above: no split.
        "sim_car 2234.5 -789.25 301\nsim_tick 3\nsim_car 1234.5 210.75 301\nsim_tick 3\n"
        "sim_car 1234.5 -789.25 1301\nsim_tick 3\nexpect livesplit -\n"
        "sim_car 1234.5 -789.25 301\nsim_tick 3\nexpect livesplit split\n");
}

TEST_F(WhereRoundTrip, PrintsTheLinesOnlyWhereAMapFileCanHoldThem) {
    struct Case {
        const char* car;
        bool fits;
    };
    // The limit is 10000000 in either direction and is itself allowed. A float still holds
    // 10000001 exactly, so that case really lies one unit beyond it.
    const Case cases[] = {
        {"10000000 -10000000 17", true}, {"0 0 -9999999", true}, {"10000001 0 17", false},
        {"0 -20000000 17", false},       {"0 0 1e9", false},
    };
    run("sim_map lamp");
    for (const auto& [car, fits] : cases) {
        // Clears the lines of the case before, which printed would otherwise find when this one
        // prints none.
        output.str("");
        run(std::string("sim_car ") + car);
        run("sim_tick 2");
        run("speedrun_maptools_where");
        // The location is shown in both cases; only the two map-file lines depend on the limit.
        EXPECT_NE(printed("Car: location "), "") << car << "\n" << log();
        EXPECT_EQ(logged("a map file cannot hold this place"), !fits) << car << "\n" << log();
        const std::string box = printed("local_car_in ");
        const std::string action = printed("car ");
        EXPECT_EQ(box.empty(), !fits) << car << "\n" << log();
        EXPECT_EQ(action.empty(), !fits) << car << "\n" << log();
        // Both lines go into one small map, so a single parse shows that the condition and the
        // action are accepted.
        if (fits) {
            // What is printed, the parser takes.
            const auto parsed = mapfile::MapFileParser::Parse(
                "title \"Lamp\"\nkey lamp\nsplits 1\nstart event goal\nsplit segment 1 " + box +
                "\ncheckpoint 1 " + action + "\n");
            EXPECT_TRUE(parsed.map) << box << "\n" << action;
        }
    }
}

TEST_F(WhereRoundTrip, WithoutACarItSaysSo) {
    // No map has been loaded in this test, so there is no car to report.
    run("speedrun_maptools_where");
    EXPECT_TRUE(logged("Car: there is no car, or its location is not a number.")) << log();
}

}  // namespace
