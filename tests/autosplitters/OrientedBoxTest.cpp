// The containment test at its edges.
#include "autosplitters/OrientedBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

// One row of the edge table, tested against a box centred on the origin. The size is the full
// length of each side, so 2 reaches from -1 to 1, and the rotation counts 65536 to a full turn.
// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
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

// A quarter turn swings the side of 10 from X to Y: the box then reaches 5 along Y but only 1
// along X, which takes in (0, 4, 0) and leaves out (4, 0, 0). Half turns either way give the same
// box.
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
    // 800 is less than half of 1650, so an unturned box would hold this point. Turned by 112.5
    // degrees, the box has it about 739 off its thin axis, where only 75 is allowed.
    EXPECT_FALSE(box.Contains({26619 + 800, -37756, 12944}));
}

TEST(OrientedBoxTest, TurnedBoxHoldsPointsJustInsideEachFaceAndNotJustOutside) {
    const Vector center{26619, -37756, 12944};
    const Vector size{1650, 150, 1650};
    for (int yaw : {20480, -6352, 9000}) {
        const OrientedBox box(center, size, {0, yaw, 0});
        const double angle = yaw * 2 * 3.14159265358979323846 / 65536;
        // A point given in the box's own axes, placed in the world.
        const auto world = [&](double along, double across, double up) {
            return Vector{
                static_cast<float>(center.X + along * std::cos(angle) - across * std::sin(angle)),
                static_cast<float>(center.Y + along * std::sin(angle) + across * std::cos(angle)),
                static_cast<float>(center.Z + up)};
        };
        for (int side : {-1, 1}) {
            for (const auto& [offset, inside] : {std::pair{-1.0, true}, std::pair{1.0, false}}) {
                SCOPED_TRACE("yaw " + std::to_string(yaw) + " side " + std::to_string(side) +
                             (inside ? " inside" : " outside"));
                // With the offset, the long side's 825 becomes 824 inside and 826 outside. One
                // unit is far more than float rounding at these coordinates, which is below 0.01.
                const double x = side * (size.X / 2 + offset);
                const double y = side * (size.Y / 2 + offset);
                const double z = side * (size.Z / 2 + offset);
                EXPECT_EQ(box.Contains(world(x, 0, 0)), inside) << "long face";
                EXPECT_EQ(box.Contains(world(0, y, 0)), inside) << "thin face";
                EXPECT_EQ(box.Contains(world(0, 0, z)), inside) << "top or bottom";
                // The second coordinate stays one unit inside the thin face, so the long face
                // alone decides the result.
                EXPECT_EQ(box.Contains(world(x, side * (size.Y / 2 - 1), 0)), inside)
                    << "near a corner";
            }
        }
    }
}

}  // namespace
