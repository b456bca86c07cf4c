// A map file's boxes and checkpoints as the map view shows them: when each box is awaited, its
// label, and its rule with the file and line.
#include "mapfiles/RuleVolumes.h"

#include <gtest/gtest.h>

#include "mapfiles/MapFileParser.h"

namespace {

TEST(RuleVolumes, EveryBoxRuleWithItsSegmentsLabelAndLine) {
    const auto parsed = mapfile::MapFileParser::Parse(
        "title \"Boxes\"\nkey boxes\nsplits 6\n"
        "start local_car_in 0 0 0 100 100 100 0\n"
        "split segment 2 any_car_in 10 20 30 100 200 300 16384\n"
        "split segments 3-4 local_car_in 0 0 0 100 100 100 0\n"
        "split running local_car_in 0 0 0 100 100 100 0\n"
        "split int Stage steps_up\n"
        "reset local_car_in 0 0 0 100 100 100 0\n"
        "checkpoint 1 players\ncheckpoint 2 car 1 2 3 0 0 0 0\ncheckpoint 2 car 4 5 6 0 0 0 0\n");
    ASSERT_TRUE(parsed.map) << (parsed.errors.empty() ? "" : parsed.errors[0].message);
    const auto volumes = mapfile::RuleVolumes(*parsed.map, "boxes.cfg");
    ASSERT_EQ(volumes.size(), 5u);

    // Awaited in segments 0 to 7 of a run of 6 splits; 7 is the complete run.
    const struct {
        const char* label;
        const char* awaited;
    } expected[] = {{"start", "10000000"},
                    {"2", "00100000"},
                    {"3-4", "00011000"},
                    {"1+", "01111110"},
                    {"reset", "00000000"}};
    for (size_t i = 0; i < volumes.size(); ++i) {
        EXPECT_EQ(volumes[i].label, expected[i].label);
        std::string awaited;
        for (int32_t segment = 0; segment <= 7; ++segment) {
            awaited += volumes[i].AwaitedIn(segment, 6) ? '1' : '0';
        }
        EXPECT_EQ(awaited, expected[i].awaited) << expected[i].label;
    }
    EXPECT_EQ(volumes[1].rule,
              "boxes.cfg:5: split segment 2: a car is in the box at (10, 20, 30), 100 by 200 by "
              "300, yaw 16384");
    EXPECT_EQ(volumes[1].sizeY, 200);
    EXPECT_EQ(volumes[1].yaw, 16384);
    EXPECT_TRUE(volumes[0].PassedIn(1, 6));
    EXPECT_FALSE(volumes[2].PassedIn(4, 6));
    EXPECT_TRUE(volumes[2].PassedIn(5, 6));
    EXPECT_FALSE(volumes[3].PassedIn(6, 6));
    EXPECT_TRUE(volumes[3].PassedIn(7, 6));

    // Checkpoint 1 leaves the car where the game puts it; checkpoint 2's last step decides.
    const auto places = mapfile::CheckpointPlaces(*parsed.map);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].checkpoint, 2);
    EXPECT_EQ(places[0].x, 4);
    EXPECT_EQ(places[0].y, 5);
}

}  // namespace
