// The quick test before a box's own: it never says a point is out of reach that the box holds,
// at any turn and anywhere a map file can put a box, and it does rule out far points.
#include "mapfiles/BoxReach.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace {

TEST(BoxReach, NeverRulesOutAPointTheBoxHolds) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> size(0.01f, 20000.0f);
    std::uniform_int_distribution<int32_t> turn(-65536, 65536);
    int held = 0;
    for (const float far : {0.0f, 1e4f, 1e6f, 9.99e6f}) {
        for (int i = 0; i < 20000; ++i) {
            const OrientedBox box({unit(random) * far, unit(random) * far, unit(random) * far},
                                  {size(random), size(random), size(random)}, {0, turn(random), 0});
            const float reach = mapfile::ReachSquared(box);
            // Points about the corners: just inside and just outside the box's own test.
            const float scale = 0.5f * (0.98f + 0.04f * std::fabs(unit(random)));
            const Vector point{box.center.X + std::copysign(box.size.X * scale, unit(random)) +
                                   unit(random) * box.size.Y * 0.5f,
                               box.center.Y + std::copysign(box.size.Y * scale, unit(random)),
                               box.center.Z + std::copysign(box.size.Z * scale, unit(random))};
            if (box.Contains(point)) {
                ++held;
                ASSERT_TRUE(mapfile::WithinReach(box, reach, point))
                    << box.center.X << " " << box.size.X << " " << box.rotation.Yaw;
            }
        }
    }
    EXPECT_GT(held, 1000);
}

TEST(BoxReach, RulesOutFarPointsAndLeavesNaNToTheBox) {
    const OrientedBox box({1000, 2000, 300}, {600, 600, 400}, {0, 16384, 0});
    const float reach = mapfile::ReachSquared(box);
    EXPECT_TRUE(mapfile::WithinReach(box, reach, {1000, 2000, 300}));
    EXPECT_FALSE(mapfile::WithinReach(box, reach, {1000, 2700, 300}));
    EXPECT_FALSE(mapfile::WithinReach(box, reach, {1e30f, 0, 0}));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(mapfile::WithinReach(box, reach, {nan, 2000, 300}));
    EXPECT_FALSE(box.Contains({nan, 2000, 300}));
}

}  // namespace
