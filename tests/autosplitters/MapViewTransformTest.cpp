// The map view's geometry: world to pixels, the drawn boxes against the tested ones, zoom,
// pan, and clipping of what lies outside the canvas.
#include "autosplitters/MapViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "autosplitters/OrientedBox.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr ViewPoint kCanvasCentre{200, 150};

// World X from -1000 to 1000 (up the canvas), Y from -2000 to 2000 (across): the width
// decides, 400 pixels for 4000 units.
MapViewTransform FittedView() {
    WorldBounds bounds;
    bounds.Add(-1000, -2000);
    bounds.Add(1000, 2000);
    return MapViewTransform::Fit(bounds, {400, 300}, 0);
}

struct Mapped {
    const char* name;
    float worldX, worldY;
    ViewPoint view;
};

class WorldToView : public ::testing::TestWithParam<Mapped> {};

TEST_P(WorldToView, NorthUpEastRight) {
    const Mapped& c = GetParam();
    const MapViewTransform view = FittedView();
    const ViewPoint at = view.ToView(c.worldX, c.worldY, kCanvasCentre);
    EXPECT_NEAR(at.x, c.view.x, 1e-3);
    EXPECT_NEAR(at.y, c.view.y, 1e-3);
    const ViewPoint back = view.ToWorld(at, kCanvasCentre);
    EXPECT_NEAR(back.x, c.worldX, 1e-2);
    EXPECT_NEAR(back.y, c.worldY, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Points, WorldToView,
                         ::testing::Values(Mapped{"Centre", 0, 0, {200, 150}},
                                           Mapped{"North", 1000, 0, {200, 50}},
                                           Mapped{"South", -1000, 0, {200, 250}},
                                           Mapped{"East", 0, 2000, {400, 150}},
                                           Mapped{"SouthWest", -1000, -2000, {0, 250}},
                                           Mapped{"Inner", 250, -500, {150, 125}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A long thin box, as the rings' section ends are, at turns where a turn the wrong way round
// lands elsewhere: the drawn corners, pulled in a little, are inside the tested box, and
// pushed out a little, outside it.
TEST(MapViewFootprint, CornersAreTheTestedBoxAtEveryTurn) {
    for (const int32_t yaw : {0, 4096, 8192, 16384, 20480, -24576, -12288, 32768, -4096}) {
        const OrientedBox box({-2913, -23904, 8240}, {1650, 150, 1650}, {0, yaw, 0});
        const SplitVolume volume = SplitVolume::Footprint(box);
        for (const ViewPoint& corner : FootprintCorners(volume)) {
            auto toward = [&](float factor) {
                return Vector{volume.centerX + (corner.x - volume.centerX) * factor,
                              volume.centerY + (corner.y - volume.centerY) * factor, 8240};
            };
            EXPECT_TRUE(box.Contains(toward(0.97f))) << "yaw " << yaw;
            EXPECT_FALSE(box.Contains(toward(1.03f))) << "yaw " << yaw;
            EXPECT_TRUE(FootprintContains(volume, toward(0.97f).X, toward(0.97f).Y));
            EXPECT_FALSE(FootprintContains(volume, toward(1.03f).X, toward(1.03f).Y));
        }
    }
}

TEST(MapViewFootprint, YawPointsAsTheCarFaces) {
    // Yaw 0 faces +X (north, up the view), a quarter turn faces +Y (east, right).
    const MapViewTransform view = FittedView();
    for (const auto& [yaw, dx, dy] : {std::tuple{0, 0.0f, -1.0f}, std::tuple{16384, 1.0f, 0.0f},
                                      std::tuple{-16384, -1.0f, 0.0f}}) {
        const ViewPoint facing = YawDirection(yaw);
        const ViewPoint from = view.ToView(0, 0, kCanvasCentre);
        const ViewPoint to = view.ToView(facing.x * 100, facing.y * 100, kCanvasCentre);
        EXPECT_NEAR((to.x - from.x) / 10, dx, 1e-4) << yaw;
        EXPECT_NEAR((to.y - from.y) / 10, dy, 1e-4) << yaw;
        // The arrow's direction, taken without a point to place it at.
        EXPECT_NEAR(MapViewTransform::DirectionInView(facing).x, dx, 1e-4) << yaw;
        EXPECT_NEAR(MapViewTransform::DirectionInView(facing).y, dy, 1e-4) << yaw;
    }
}

TEST(MapViewTransform, ZoomKeepsThePointUnderTheMouseAndPanMovesEverything) {
    MapViewTransform view = FittedView();
    const ViewPoint mouse{310, 90};
    const ViewPoint before = view.ToWorld(mouse, kCanvasCentre);
    view.ZoomAbout(mouse, kCanvasCentre, 2.5f);
    EXPECT_FLOAT_EQ(view.Scale(), 0.25f);
    const ViewPoint after = view.ToView(before.x, before.y, kCanvasCentre);
    EXPECT_NEAR(after.x, mouse.x, 1e-3);
    EXPECT_NEAR(after.y, mouse.y, 1e-3);

    const ViewPoint origin = view.ToView(0, 0, kCanvasCentre);
    view.Pan({12, -7});
    const ViewPoint moved = view.ToView(0, 0, kCanvasCentre);
    EXPECT_NEAR(moved.x - origin.x, 12, 1e-3);
    EXPECT_NEAR(moved.y - origin.y, -7, 1e-3);

    // Zoom stays within its limits however often the wheel turns; bad factors change nothing.
    for (int i = 0; i < 200; ++i) {
        view.ZoomAbout(mouse, kCanvasCentre, 2.0f);
    }
    EXPECT_FLOAT_EQ(view.Scale(), MapViewTransform::kMaxScale);
    view.ZoomAbout(mouse, kCanvasCentre, kNaN);
    view.ZoomAbout(mouse, kCanvasCentre, 0.0f);
    view.Pan({kNaN, 1});
    EXPECT_FLOAT_EQ(view.Scale(), MapViewTransform::kMaxScale);
    EXPECT_TRUE(std::isfinite(view.ToView(0, 0, kCanvasCentre).x));
}

TEST(MapViewTransform, FitIgnoresBrokenPointsAndNeverDividesByZero) {
    WorldBounds bounds;
    bounds.Add(kNaN, 5);
    bounds.Add(std::numeric_limits<float>::infinity(), 0);
    EXPECT_TRUE(bounds.Empty());
    // Nothing, a lone point, and a box of size zero: the smallest extent is shown.
    for (const bool addPoint : {false, true}) {
        WorldBounds one;
        if (addPoint) {
            one.Add(500, 500);
        }
        const MapViewTransform view = MapViewTransform::Fit(one, {400, 300}, 0);
        EXPECT_FLOAT_EQ(view.Scale(), 300 / MapViewTransform::kMinExtent);
    }
    // A box as large as a map file allows still fits, inside the limits.
    WorldBounds huge;
    huge.Add(-1e7f, -1e7f);
    huge.Add(1e7f, 1e7f);
    const MapViewTransform view = MapViewTransform::Fit(huge, {400, 300}, 24);
    EXPECT_GE(view.Scale(), MapViewTransform::kMinScale);
    EXPECT_NEAR(view.ToView(1e7f, 0, kCanvasCentre).y, 24, 1e-2);
}

TEST(MapViewClip, PolygonsAreCutToTheCanvas) {
    const ViewPoint min{0, 0};
    const ViewPoint max{100, 100};
    const std::array<ViewPoint, 4> inside{{{10, 10}, {90, 10}, {90, 90}, {10, 90}}};
    EXPECT_EQ(ClipToRect(inside, min, max).count, 4u);

    // A huge turned box across the canvas keeps its edges' directions inside it.
    const std::array<ViewPoint, 4> across{{{50, -1e9f}, {1e9f, 50}, {50, 1e9f}, {-1e9f, 50}}};
    const ClippedPolygon cut = ClipToRect(across, min, max);
    ASSERT_GE(cut.count, 3u);
    for (size_t i = 0; i < cut.count; ++i) {
        EXPECT_GE(cut.points[i].x, 0);
        EXPECT_LE(cut.points[i].x, 100);
        EXPECT_GE(cut.points[i].y, 0);
        EXPECT_LE(cut.points[i].y, 100);
    }

    const std::array<ViewPoint, 4> outside{{{200, 200}, {300, 200}, {300, 300}, {200, 300}}};
    EXPECT_EQ(ClipToRect(outside, min, max).count, 0u);
    const std::array<ViewPoint, 4> broken{{{kNaN, 10}, {90, 10}, {90, 90}, {10, 90}}};
    EXPECT_EQ(ClipToRect(broken, min, max).count, 0u);
}

}  // namespace
