//! The boxes of the map view, drawn within a count of vertices: each as it is tested while
//! they fit, the others as plain shapes when there are more, and past that none.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "autosplitters/MapViewLabels.h"
#include "autosplitters/MapViewTransform.h"
#include "autosplitters/SplitVolume.h"

struct ImDrawList;

// The volumes are given once, before the view is first drawn, and never change; Draw and the
// lookups run on the overlay thread.
class MapViewBoxes {
  public:
    // What a box takes drawn as it is tested: its outline, clipped to the canvas, of up to 8
    // points as a thick line, and for the awaited box its fill and the ring that shows it when
    // it is too small to see.
    static constexpr int kOutlineVerticesPerPoint = 4;
    static constexpr int kFillVerticesPerPoint = 2;
    static constexpr int kRingSegments = 16;
    static constexpr int kRingVertices = kRingSegments * kOutlineVerticesPerPoint;
    // Pixels: the ring's radius.
    static constexpr float kRingRadius = 9.0f;

    void Show(std::vector<SplitVolume> shown);
    const std::vector<SplitVolume>& Volumes() const { return volumes; }
    // Every footprint's corners.
    const WorldBounds& Bounds() const { return bounds; }
    // Whether a ground point lies in the footprint of Volumes()[index].
    bool Contains(size_t index, float x, float y) const;

    struct Frame {
        const MapViewTransform& transform;
        // The canvas, and the pixel at its middle.
        ViewPoint min;
        ViewPoint max;
        ViewPoint middle;
        // The running segment of a run of `splits` splits.
        int32_t segment;
        int32_t splits;
    };
    // Draws the boxes in view, the awaited on top, with at most `vertices` vertices, and adds
    // the labels of those drawn whose middle is on the canvas. Every box is drawn as tested
    // when all fit; otherwise only the awaited boxes are (while they fit) and the others are
    // filled plainly, best ranked first, while they fit. Returns how many boxes in view were
    // left out.
    size_t Draw(ImDrawList& draw, const Frame& frame, int vertices, MapViewLabels& labels);

  private:
    struct Footprint {
        std::array<ViewPoint, 4> corners;
        // The box's own X axis on the ground.
        ViewPoint along;
    };
    struct InView {
        uint32_t index;
        MapViewLabels::Rank rank;
        uint8_t count;
        // As tested, plainly, or not at all.
        enum class Look : uint8_t { Tested, Plain, LeftOut } look;
        std::array<ViewPoint, 8> points;
    };

    // Fills inView with the boxes on the canvas; returns the vertices all would take as tested.
    int64_t CollectInView(const Frame& frame);
    // Orders inView best ranked first and gives each box its look within `vertices`; returns
    // how many are left out.
    size_t ChooseLooks(bool everyBoxTested, int vertices);
    void DrawOne(ImDrawList& draw, const Frame& frame, const InView& box);

    std::vector<SplitVolume> volumes;
    std::vector<Footprint> footprints;
    WorldBounds bounds;
    // Overlay only: this frame's boxes in view, and the order they are given vertices in.
    std::vector<InView> inView;
    std::vector<uint32_t> order;
};
