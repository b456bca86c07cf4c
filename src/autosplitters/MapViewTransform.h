//! From the world's ground plane to the map view's pixels, looking straight down: the world's
//! +X is up (north), +Y to the right, so the picture is the map as seen from above.
#pragma once

#include <array>
#include <cstddef>

#include "autosplitters/SplitVolume.h"

struct ViewPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// The part of the ground plane that holds what is drawn; empty until a finite point is added.
class WorldBounds {
  public:
    // Non-finite points are left out: a broken position never stretches the view.
    void Add(float x, float y);
    bool Empty() const { return empty; }
    float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;

  private:
    bool empty = true;
};

// The four corners of a volume's footprint in the world, in order round the box; the same
// turn as OrientedBox::Contains, so the drawn box is the tested one.
std::array<ViewPoint, 4> FootprintCorners(const SplitVolume& volume);
// Whether a ground point lies in a volume's footprint; along: YawDirection(volume.yaw), when
// it is at hand.
bool FootprintContains(const SplitVolume& volume, float x, float y);
bool FootprintContains(const SplitVolume& volume, ViewPoint along, float x, float y);
// Where yaw points on the ground: a unit vector in world X, Y.
ViewPoint YawDirection(int32_t yaw);

// Up to 8 points: a convex polygon clipped to a rectangle.
struct ClippedPolygon {
    std::array<ViewPoint, 8> points{};
    size_t count = 0;
};
ClippedPolygon ClipToRect(const std::array<ViewPoint, 4>& polygon, ViewPoint min, ViewPoint max);

// Scale and centre of the view; the canvas it draws on may move between frames.
class MapViewTransform {
  public:
    static constexpr float kMinScale = 1e-6f;
    static constexpr float kMaxScale = 50.0f;
    // Less than this many world units across is shown as this many: a lone point or a box of
    // size 0 does not zoom the view to its limit.
    static constexpr float kMinExtent = 1000.0f;

    // The bounds, grown by margin pixels on every side, in the largest scale that fits the
    // canvas with the aspect kept; centred. Empty bounds show the world's origin.
    static MapViewTransform Fit(const WorldBounds& bounds, ViewPoint canvasSize, float margin);

    // canvasCenter: the pixel at the middle of the canvas this frame.
    ViewPoint ToView(float worldX, float worldY, ViewPoint canvasCenter) const;
    ViewPoint ToWorld(ViewPoint view, ViewPoint canvasCenter) const;
    // Keeps the world point under `at` where it is.
    void ZoomAbout(ViewPoint at, ViewPoint canvasCenter, float factor);
    void Pan(ViewPoint delta);
    // A direction on the ground as a direction on the canvas, on ToView's axes.
    static ViewPoint DirectionInView(ViewPoint ground) { return {ground.y, -ground.x}; }
    float Scale() const { return scale; }

  private:
    // Pixels per world unit.
    float scale = 1.0f;
    // The world point at the canvas's centre.
    float centerX = 0.0f;
    float centerY = 0.0f;
};
