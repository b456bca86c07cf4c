/*
 * Draws one frame's ghost on the Map View's canvas and gives the view the ground it covers. Draw
 * goes from back to front: the start square, the path line, then the marker, whose place Marker
 * picks from the path by elapsed ticks. Each call works from the picture's own values and changes
 * none of them.
 */
#include "GhostPicture.h"

#include <imgui.h>

#include <algorithm>

namespace {

constexpr ImU32 kPath = IM_COL32(190, 130, 255, 170);
constexpr ImU32 kGhost = IM_COL32(200, 150, 255, 255);
constexpr ImU32 kStart = IM_COL32(200, 150, 255, 200);
// A long path is drawn through at most this many of its points: a frame's cost stays bounded.
constexpr size_t kMostDrawnPoints = 2000;

}  // namespace

std::optional<ViewPoint> GhostPicture::Marker() const {
    if (!path || path->empty() || elapsed < 1) {
        return std::nullopt;
    }
    // With 300 points, elapsed 1 gives index 0 and elapsed 450 gives index 299, where the ghost
    // waits.
    const size_t index =
        static_cast<size_t>(std::min<int64_t>(elapsed - 1, static_cast<int64_t>(path->size()) - 1));
    return (*path)[index];
}

void GhostPicture::AddTo(WorldBounds& bounds) const {
    if (start) {
        bounds.Add(start->x, start->y);
    }
    if (path) {
        for (const ViewPoint& point : *path) {
            bounds.Add(point.x, point.y);
        }
    }
}

void GhostPicture::Draw(ImDrawList& draw, const MapViewTransform& transform,
                        ViewPoint middle) const {
    const auto toView = [&](const ViewPoint& point) {
        const ViewPoint view = transform.ToView(point.x, point.y, middle);
        return ImVec2(view.x, view.y);
    };
    if (start) {
        const ImVec2 at = toView(*start);
        draw.AddRect(ImVec2(at.x - 3.5f, at.y - 3.5f), ImVec2(at.x + 3.5f, at.y + 3.5f), kStart);
    }
    if (path && path->size() >= 2) {
        // Rounded up: 2000 points give step 1, and 2001 give step 2.
        const size_t step = (path->size() + kMostDrawnPoints - 1) / kMostDrawnPoints;
        std::vector<ImVec2> points;
        points.reserve(path->size() / step + 2);
        for (size_t i = 0; i < path->size(); i += step) {
            points.push_back(toView((*path)[i]));
        }
        // The stride can jump over the last point, so it is added here to carry the line to the
        // path's end.
        points.push_back(toView(path->back()));
        draw.AddPolyline(points.data(), static_cast<int>(points.size()), kPath, false, 1.0f);
    }
    if (const auto marker = Marker()) {
        const ImVec2 at = toView(*marker);
        draw.AddCircle(at, 6.0f, kGhost, 16, 2.0f);
        draw.AddText(ImVec2(at.x + 8.0f, at.y - 7.0f), kGhost, "ghost");
    }
}
