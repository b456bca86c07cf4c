/*
 * Turns world ground positions into canvas pixels and back, and does the footprint geometry for
 * drawing and hit tests. Points gathered by WorldBounds give Fit a centre and scale; ToView and
 * ToWorld then apply them in opposite directions, while ZoomAbout and Pan change them in place.
 * Footprints are built and tested with the same yaw axes, so corners and containment agree.
 * ClipToRect trims a four-cornered shape by running one edge pass per rectangle side.
 */
#include "MapViewTransform.h"

#include <algorithm>
#include <cmath>

namespace {

// A full turn is 65536 units, so a yaw of 16384 becomes pi / 2, a quarter turn.
constexpr float kRadiansPerUnit = 3.14159265358979f / 32768.0f;

bool Finite(float value) {
    return std::isfinite(value);
}

// One Sutherland-Hodgman pass: keeps the side of the line where inside() holds.
template <typename Inside, typename Cross>
ClippedPolygon ClipEdge(const ClippedPolygon& in, Inside inside, Cross cross) {
    // An empty input skips the loop, so the modulo below never divides by zero. A convex polygon
    // gains at most one point per pass, so four corners and four passes fit the 8 slots.
    ClippedPolygon out;
    for (size_t i = 0; i < in.count; ++i) {
        const ViewPoint& a = in.points[i];
        const ViewPoint& b = in.points[(i + 1) % in.count];
        const bool aIn = inside(a);
        const bool bIn = inside(b);
        if (aIn && out.count < out.points.size()) {
            out.points[out.count++] = a;
        }
        // The cut point is added only where the edge changes sides, after a and before the next
        // corner, which keeps the points in order round the shape.
        if (aIn != bIn && out.count < out.points.size()) {
            out.points[out.count++] = cross(a, b);
        }
    }
    return out;
}

}  // namespace

void WorldBounds::Add(float x, float y) {
    if (!Finite(x) || !Finite(y)) {
        return;
    }
    // The first point replaces the zeros; merging it with them would pull the world's origin into
    // the bounds.
    if (empty) {
        minX = maxX = x;
        minY = maxY = y;
        empty = false;
        return;
    }
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
}

ViewPoint YawDirection(int32_t yaw) {
    const float angle = static_cast<float>(yaw) * kRadiansPerUnit;
    return {std::cos(angle), std::sin(angle)};
}

std::array<ViewPoint, 4> FootprintCorners(const SplitVolume& volume) {
    // The box's own X axis points along its yaw, its Y axis a quarter turn further.
    const ViewPoint along = YawDirection(volume.yaw);
    const ViewPoint across{-along.y, along.x};
    const float hx = volume.sizeX * 0.5f;
    const float hy = volume.sizeY * 0.5f;
    auto corner = [&](float a, float b) {
        return ViewPoint{volume.centerX + a * along.x + b * across.x,
                         volume.centerY + a * along.y + b * across.y};
    };
    // Neighbouring corners differ in one sign only, so the list walks round the box; ClipEdge
    // relies on that order.
    return {corner(hx, hy), corner(hx, -hy), corner(-hx, -hy), corner(-hx, hy)};
}

bool FootprintContains(const SplitVolume& volume, float x, float y) {
    return FootprintContains(volume, YawDirection(volume.yaw), x, y);
}

bool FootprintContains(const SplitVolume& volume, ViewPoint along, float x, float y) {
    const float dx = x - volume.centerX;
    const float dy = y - volume.centerY;
    // Dot products with the box's two axes give the offset in its own frame, undoing the turn in
    // FootprintCorners. This overload takes the direction from along and does not read volume.yaw.
    const float a = dx * along.x + dy * along.y;
    const float b = -dx * along.y + dy * along.x;
    return std::fabs(a) <= volume.sizeX * 0.5f && std::fabs(b) <= volume.sizeY * 0.5f;
}

ClippedPolygon ClipToRect(const std::array<ViewPoint, 4>& polygon, ViewPoint min, ViewPoint max) {
    ClippedPolygon clipped;
    for (const ViewPoint& point : polygon) {
        if (!Finite(point.x) || !Finite(point.y)) {
            // One bad corner drops the whole shape, as no edge to it could be cut sensibly.
            return {};
        }
        clipped.points[clipped.count++] = point;
    }
    auto atX = [](float x) {
        return [x](const ViewPoint& a, const ViewPoint& b) {
            // ClipEdge asks for a crossing only when the ends lie on different sides, so b.x - a.x
            // is not zero. From (-10, 0) to (30, 40) with x = 0, t is 0.25 and the cut is (0, 10).
            const float t = (x - a.x) / (b.x - a.x);
            return ViewPoint{x, a.y + t * (b.y - a.y)};
        };
    };
    auto atY = [](float y) {
        return [y](const ViewPoint& a, const ViewPoint& b) {
            const float t = (y - a.y) / (b.y - a.y);
            return ViewPoint{a.x + t * (b.x - a.x), y};
        };
    };
    clipped = ClipEdge(
        clipped, [&](const ViewPoint& p) { return p.x >= min.x; }, atX(min.x));
    clipped = ClipEdge(
        clipped, [&](const ViewPoint& p) { return p.x <= max.x; }, atX(max.x));
    clipped = ClipEdge(
        clipped, [&](const ViewPoint& p) { return p.y >= min.y; }, atY(min.y));
    clipped = ClipEdge(
        clipped, [&](const ViewPoint& p) { return p.y <= max.y; }, atY(max.y));
    return clipped;
}

MapViewTransform MapViewTransform::Fit(const WorldBounds& bounds, ViewPoint canvasSize,
                                       float margin) {
    MapViewTransform transform;
    if (bounds.Empty()) {
        // The centre stays at 0, 0 and the shorter canvas side spans kMinExtent: a 500 by 800
        // canvas gets scale 0.5.
        transform.scale =
            std::clamp(std::min(canvasSize.x, canvasSize.y) / kMinExtent, kMinScale, kMaxScale);
        return transform;
    }
    transform.centerX = (bounds.minX + bounds.maxX) * 0.5f;
    transform.centerY = (bounds.minY + bounds.maxY) * 0.5f;
    // World X runs up the canvas, world Y across it.
    const float worldTall = std::max(bounds.maxX - bounds.minX, kMinExtent);
    const float worldWide = std::max(bounds.maxY - bounds.minY, kMinExtent);
    // The floor of 1 pixel keeps the scale positive when the margins use up the canvas.
    const float wide = std::max(canvasSize.x - 2.0f * margin, 1.0f);
    const float tall = std::max(canvasSize.y - 2.0f * margin, 1.0f);
    // The tighter direction decides. With 300 by 400 usable pixels for a world 2000 wide and 4000
    // tall, the ratios are 0.15 and 0.1, so 0.1 is used.
    const float scale = std::min(wide / worldWide, tall / worldTall);
    // A NaN compares false with both limits and would pass through the clamp, so it is caught
    // first.
    transform.scale = Finite(scale) ? std::clamp(scale, kMinScale, kMaxScale) : kMinScale;
    return transform;
}

ViewPoint MapViewTransform::ToView(float worldX, float worldY, ViewPoint canvasCenter) const {
    // Pixel y grows downward, hence the minus for world X. At scale 0.1 about the origin, world
    // (1000, 500) lands 50 pixels right of and 100 above the canvas centre.
    return {canvasCenter.x + (worldY - centerY) * scale,
            canvasCenter.y - (worldX - centerX) * scale};
}

ViewPoint MapViewTransform::ToWorld(ViewPoint view, ViewPoint canvasCenter) const {
    return {centerX - (view.y - canvasCenter.y) / scale,
            centerY + (view.x - canvasCenter.x) / scale};
}

void MapViewTransform::ZoomAbout(ViewPoint at, ViewPoint canvasCenter, float factor) {
    if (!Finite(factor) || factor <= 0.0f) {
        return;
    }
    // The anchor must be read with the old scale, before the next line replaces it.
    const ViewPoint anchor = ToWorld(at, canvasCenter);
    scale = std::clamp(scale * factor, kMinScale, kMaxScale);
    // Move the centre so that the anchor is drawn where it was.
    const ViewPoint moved = ToView(anchor.x, anchor.y, canvasCenter);
    // Pan divides by the new scale. Zooming from 1 to 2 at 100 pixels right of centre moves the
    // anchor to 200, so a pan of -100 shifts centerY by 50.
    Pan({at.x - moved.x, at.y - moved.y});
}

void MapViewTransform::Pan(ViewPoint delta) {
    if (!Finite(delta.x) || !Finite(delta.y)) {
        return;
    }
    // The picture follows delta, so the centre moves the opposite way: dragging right lowers
    // centerY, dragging down raises centerX.
    centerY -= delta.x / scale;
    centerX += delta.y / scale;
}
