/*
 * Projects the volumes onto the canvas each frame and draws them within an allowance of vertices.
 * Show stores the ground corners and axis of the volumes once; Draw then has CollectInView cull
 * and clip them, ChooseLooks share out the vertices by rank, and DrawOne paint them. Two levels of
 * index tie the lists together: order holds positions in inView, and an inView entry's index
 * points into both volumes and footprints, so those two must keep the same length and order.
 */
#include "MapViewBoxes.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr ImU32 kBox = IM_COL32(110, 165, 255, 255);
constexpr ImU32 kAwaitedFill = IM_COL32(255, 196, 40, 110);
constexpr ImU32 kAwaited = IM_COL32(255, 196, 40, 255);
constexpr ImU32 kPassed = IM_COL32(95, 105, 125, 160);
constexpr ImU32 kResetBox = IM_COL32(235, 85, 85, 220);
constexpr float kFar = std::numeric_limits<float>::infinity();
// A box filled plainly shows what lies under it.
constexpr ImU32 kPlainAlpha = 150;

using Rank = MapViewLabels::Rank;

// The order of the tests decides: a volume that decides a reset ranks as Reset in any segment, and
// awaited wins over passed.
Rank RankOf(const SplitVolume& volume, int32_t segment, int32_t splits) {
    if (volume.decides == SplitVolume::Decides::Reset) {
        return Rank::Reset;
    }
    if (volume.AwaitedIn(segment, splits)) {
        return Rank::Awaited;
    }
    return volume.PassedIn(segment, splits) ? Rank::Passed : Rank::Other;
}

// RankOf never yields Checkpoint for a box; the case is named so that the switch covers the whole
// enum.
ImU32 ColourOf(Rank rank) {
    switch (rank) {
        case Rank::Awaited:
            return kAwaited;
        case Rank::Reset:
            return kResetBox;
        case Rank::Passed:
            return kPassed;
        case Rank::Checkpoint:
        case Rank::Other:
            break;
    }
    return kBox;
}

// An upper bound, since the ring is counted whether or not DrawOne finds it needed. A box of 4
// points takes 4 * 4 = 16; awaited, it takes 16 + 8 + 64 = 88.
int TestedVertices(Rank rank, size_t points) {
    const int outline = static_cast<int>(points) * MapViewBoxes::kOutlineVerticesPerPoint;
    if (rank != Rank::Awaited) {
        return outline;
    }
    return outline + static_cast<int>(points) * MapViewBoxes::kFillVerticesPerPoint +
           MapViewBoxes::kRingVertices;
}

ImVec2 Im(ViewPoint point) {
    return {point.x, point.y};
}

// Pixels across the box's narrower side.
float RoomOf(const SplitVolume& volume, const MapViewBoxes::Frame& frame) {
    return std::min(volume.sizeX, volume.sizeY) * frame.transform.Scale();
}

}  // namespace

void MapViewBoxes::Show(std::vector<SplitVolume> shown) {
    volumes = std::move(shown);
    footprints.clear();
    // Starts from empty bounds, so that a repeated call does not keep the extent of the volumes it
    // replaces.
    bounds = WorldBounds();
    for (const SplitVolume& volume : volumes) {
        Footprint footprint{FootprintCorners(volume), YawDirection(volume.yaw)};
        for (const ViewPoint& corner : footprint.corners) {
            bounds.Add(corner.x, corner.y);
        }
        footprints.push_back(footprint);
    }
}

// index is not checked and must be below Volumes().size(). The axis stored by Show spares deriving
// it from the yaw at each lookup.
bool MapViewBoxes::Contains(size_t index, float x, float y) const {
    return FootprintContains(volumes[index], footprints[index].along, x, y);
}

size_t MapViewBoxes::Draw(ImDrawList& draw, const Frame& frame, int vertices,
                          MapViewLabels& labels) {
    // Two passes are needed: whether boxes may be drawn as tested depends on the sum over all in
    // view, known only once the last is clipped.
    const int64_t allTested = CollectInView(frame);
    const size_t leftOut = ChooseLooks(allTested <= vertices, vertices);
    // The worst ranked first, so that the awaited box lies on top.
    for (auto i = order.rbegin(); i != order.rend(); ++i) {
        if (inView[*i].look != InView::Look::LeftOut) {
            DrawOne(draw, frame, inView[*i]);
        }
    }
    // The labels best ranked first, so that a merged label reads in the file's order.
    for (const uint32_t i : order) {
        const InView& box = inView[i];
        const SplitVolume& volume = volumes[box.index];
        const ViewPoint centre =
            frame.transform.ToView(volume.centerX, volume.centerY, frame.middle);
        if (box.look != InView::Look::LeftOut && centre.x >= frame.min.x &&
            centre.x <= frame.max.x && centre.y >= frame.min.y && centre.y <= frame.max.y) {
            // The labels keep this pointer without copying the text; it stays valid because
            // volumes is replaced only in Show.
            labels.Add(box.rank, centre, RoomOf(volume, frame), volume.label.c_str(),
                       ColourOf(box.rank));
        }
    }
    return leftOut;
}

int64_t MapViewBoxes::CollectInView(const Frame& frame) {
    // Outlines a little past the canvas are clipped off by its region, not cut here.
    const ViewPoint clipMin{frame.min.x - 2.0f, frame.min.y - 2.0f};
    const ViewPoint clipMax{frame.max.x + 2.0f, frame.max.y + 2.0f};
    inView.clear();
    int64_t allTested = 0;
    for (size_t i = 0; i < volumes.size(); ++i) {
        // A copy, because the loop overwrites the corners with pixels while footprints must stay
        // in ground coordinates.
        std::array<ViewPoint, 4> corners = footprints[i].corners;
        ViewPoint low{kFar, kFar};
        ViewPoint high{-kFar, -kFar};
        bool finite = true;
        for (ViewPoint& corner : corners) {
            corner = frame.transform.ToView(corner.x, corner.y, frame.middle);
            // NaN compares false with every limit and would slip through the culling tests below,
            // so it is tracked on its own.
            finite = finite && std::isfinite(corner.x) && std::isfinite(corner.y);
            low = {std::min(low.x, corner.x), std::min(low.y, corner.y)};
            high = {std::max(high.x, corner.x), std::max(high.y, corner.y)};
        }
        // Most boxes of a crowded map lie wholly outside a zoomed view, or wholly inside.
        if (!finite || high.x < clipMin.x || low.x > clipMax.x || high.y < clipMin.y ||
            low.y > clipMax.y) {
            continue;
        }
        InView box{static_cast<uint32_t>(i),
                   RankOf(volumes[i], frame.segment, frame.splits),
                   4,
                   InView::Look::LeftOut,
                   {}};
        // A box wholly inside keeps its 4 corners and skips the clipping.
        if (low.x >= clipMin.x && high.x <= clipMax.x && low.y >= clipMin.y &&
            high.y <= clipMax.y) {
            std::copy(corners.begin(), corners.end(), box.points.begin());
        } else {
            // Each of the four edges of the rectangle can add one point to a convex shape, so 4
            // corners become at most 8, which is what InView::points holds.
            const ClippedPolygon clipped = ClipToRect(corners, clipMin, clipMax);
            // A turned box can miss the canvas although the upright rectangle around it overlaps a
            // corner of it.
            if (clipped.count < 3) {
                continue;
            }
            box.count = static_cast<uint8_t>(clipped.count);
            std::copy(clipped.points.begin(), clipped.points.end(), box.points.begin());
        }
        allTested += TestedVertices(box.rank, box.count);
        inView.push_back(box);
    }
    return allTested;
}

// With 100 vertices, one awaited box and nine others of 4 points each, all as tested would take 88
// + 9 * 16 = 232. So only the awaited one is drawn as tested, the 12 vertices left give three
// others a plain shape, and six are left out.
size_t MapViewBoxes::ChooseLooks(bool everyBoxTested, int vertices) {
    MapViewLabels::OrderByRank(inView, order);
    int64_t left = vertices;
    size_t leftOut = 0;
    for (const uint32_t i : order) {
        InView& box = inView[i];
        const int tested = TestedVertices(box.rank, box.count);
        if ((everyBoxTested || box.rank == Rank::Awaited) && tested <= left) {
            box.look = InView::Look::Tested;
            // What is spent here must cover what DrawOne adds for the same look, or the caller's
            // limit is exceeded.
            left -= tested;
        } else if (box.count <= left) {
            box.look = InView::Look::Plain;
            left -= box.count;
        } else {
            // The loop goes on, as a later box with fewer points may still fit. The look stays
            // LeftOut, as CollectInView set it.
            ++leftOut;
        }
    }
    return leftOut;
}

void MapViewBoxes::DrawOne(ImDrawList& draw, const Frame& frame, const InView& box) {
    const SplitVolume& volume = volumes[box.index];
    ImVec2 points[8];
    for (size_t i = 0; i < box.count; ++i) {
        points[i] = Im(box.points[i]);
    }
    const int count = box.count;
    const ImU32 colour = ColourOf(box.rank);
    const bool awaited = box.rank == Rank::Awaited;
    if (box.look == InView::Look::Plain) {
        // Without anti-aliasing a filled shape takes one vertex a point.
        const ImDrawListFlags flags = draw.Flags;
        draw.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        // The rank's own alpha is replaced, not scaled, so plain shapes of all ranks are equally
        // see-through.
        draw.AddConvexPolyFilled(points, count,
                                 (colour & ~IM_COL32_A_MASK) | (kPlainAlpha << IM_COL32_A_SHIFT));
        // The draw list is shared with whatever is drawn after the boxes, so its flags are put
        // back.
        draw.Flags = flags;
    } else {
        if (awaited) {
            // Filled before the outline, which would otherwise be tinted by the fill.
            draw.AddConvexPolyFilled(points, count, kAwaitedFill);
        }
        draw.AddPolyline(points, count, colour, true, awaited ? 2.5f : 1.5f);
        // Too small to hold its label, the awaited box gets a ring that shows at any zoom.
        if (awaited) {
            const ImVec2 text = ImGui::CalcTextSize(volume.label.c_str());
            // The reverse of the test by which MapViewLabels::Place puts a lone label over the
            // middle: the ring appears when the label has to go beside the box.
            if (RoomOf(volume, frame) <= std::max(text.x, text.y) + 4.0f) {
                const ViewPoint centre =
                    frame.transform.ToView(volume.centerX, volume.centerY, frame.middle);
                draw.AddCircle(Im(centre), kRingRadius, kAwaited, kRingSegments, 2.0f);
            }
        }
    }
}
