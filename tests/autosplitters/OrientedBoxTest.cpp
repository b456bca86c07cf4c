// The containment test at its edges.
#include "autosplitters/OrientedBox.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct Case {
    const char* name;
    Rotator rotation;
    Vector size;
    Vector point;
    bool inside;
};

class OrientedBoxContains : public ::testing::TestWithParam<Case> {};

TEST_P(OrientedBoxContains, AsDefined) {
    const Case& c = GetParam();
    const OrientedBox box({0, 0, 0}, c.size, c.rotation);
    EXPECT_EQ(box.Contains(c.point), c.inside);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Edges, OrientedBoxContains,
    ::testing::Values(Case{"CornerIncluded", {0, 0, 0}, {2, 2, 2}, {1, 1, 1}, true},
                      Case{"FaceIncluded", {0, 0, 0}, {2, 2, 2}, {-1, 0, 0}, true},
                      Case{"JustOutside", {0, 0, 0}, {2, 2, 2}, {1.01f, 0, 0}, false},
                      Case{"QuarterTurnAlongY", {0, 16384, 0}, {10, 2, 2}, {0, 4, 0}, true},
                      Case{"QuarterTurnNotAlongX", {0, 16384, 0}, {10, 2, 2}, {4, 0, 0}, false},
                      Case{"HalfTurn", {0, 32768, 0}, {10, 2, 2}, {4.9f, 0.9f, 0}, true},
                      Case{"MinusHalfTurn", {0, -32768, 0}, {10, 2, 2}, {4.9f, 0.9f, 0}, true},
                      Case{"HalfTurnOutside", {0, 32768, 0}, {10, 2, 2}, {0, 1.1f, 0}, false},
                      Case{"NaNOutside", {0, 0, 0}, {2, 2, 2}, {kNaN, 0, 0}, false}),
    [](const auto& info) { return info.param.name; });

TEST(OrientedBoxTest, TurnedBoxAwayFromTheOriginUsesItsCentre) {
    const OrientedBox box({26619, -37756, 12944}, {1650, 150, 1650}, {0, 20480, 0});
    EXPECT_TRUE(box.Contains({26619, -37756, 12944}));
    EXPECT_FALSE(box.Contains({26619 + 800, -37756, 12944}));
}

}  // namespace
