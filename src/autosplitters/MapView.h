//! The "Map View" of a map's auto splitter: a top-down picture of the boxes it tests, the
//! cars, the balls and the map's checkpoints, with the box the run waits for highlighted.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "autosplitters/MapViewBoxes.h"
#include "autosplitters/MapViewLabels.h"
#include "autosplitters/MapViewTransform.h"
#include "autosplitters/SplitVolume.h"
#include "components/RecentlyDrawn.h"
#include "mapfiles/CarPlace.h"

class GameClock;
struct ImDrawList;
class GameWrapper;
struct GhostPicture;

// The volumes and checkpoints are given once, before the view is first drawn, and never
// change. Capture runs on the game thread and copies the cars and balls under sceneMutex, once
// a tick and only while the view is on screen; Render runs in the overlay and keeps the zoom
// and pan to itself.
//
// The canvas is one child region, so one draw list, and Dear ImGui indexes a draw list's
// vertices with 16 bits: whatever the map holds, the view draws at most kMostVertices into it.
// The cars, balls and checkpoints (capped) keep their room; the boxes and labels take the rest,
// and what does not fit is thinned out (see MapViewBoxes and MapViewLabels).
class MapView {
  public:
    struct CheckpointPlace {
        int32_t checkpoint = 0;
        float x = 0.0f;
        float y = 0.0f;
    };
    // Caps on what one capture copies, so a frame's cost stays bounded whatever the match.
    static constexpr size_t kMaxCars = 64;
    static constexpr size_t kMaxBalls = 16;
    // Checkpoints past these are not shown (a map file has at most 99).
    static constexpr size_t kMaxCheckpoints = 128;
    static constexpr float kMargin = 24.0f;
    // What the canvas's draw list may hold: 16-bit indices reach 65536 vertices; the rest is
    // the region's own background and border.
    static constexpr int kMostVertices = 65536 - 512;
    // Vertices the markers take at most: a dot or a triangle filled with anti-aliased edges
    // takes two a point, a ball's ring at most four a point.
    static constexpr int kDotSegments = 8;
    static constexpr int kBallSegments = 12;
    static constexpr int kMarkerVertices =
        static_cast<int>(kMaxCars + kMaxCheckpoints) * kDotSegments * 2 +
        static_cast<int>(kMaxBalls) * kBallSegments * 4 + 3 * 2;
    // Vertices kept for the labels whatever the boxes need (4 a glyph).
    static constexpr int kLabelVertices = 8000;

    explicit MapView(const GameClock& clock) : drawn(clock), clock(clock) {}
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    void ShowVolumes(std::vector<SplitVolume> shown) { boxes.Show(std::move(shown)); }
    void ShowCheckpoints(std::vector<CheckpointPlace> places);
    const std::vector<SplitVolume>& Volumes() const { return boxes.Volumes(); }
    // What "Fit" shows: every volume's corners and every checkpoint.
    WorldBounds Bounds() const;

    // Game thread, on a car's input report.
    void Capture(GameWrapper& game);
    // The collapsible node with the picture (when the splitter tests boxes, or while
    // practising: ghost is then given, with or without a path) and its buttons; segment is the
    // running one of a run of `splits` splits.
    void Render(int32_t segment, int32_t splits, const GhostPicture* ghost = nullptr);

  private:
    struct Scene {
        bool hasLocalCar = false;
        CarPlace localCar;
        std::vector<Vector> otherCars;
        std::vector<Vector> balls;
    };

    // What a fitted view shows: while a segment with a best attempt is practised, where it
    // began, the best's path and the box that ends it; otherwise Bounds (and the ghost).
    WorldBounds FitBounds(int32_t segment, int32_t splits) const;
    void DrawCanvas(int32_t segment, int32_t splits);
    void DrawInChild(int32_t segment, int32_t splits, ViewPoint size);
    void DrawMarkers(ImDrawList& draw, ViewPoint min, ViewPoint max, ViewPoint middle);
    void ShowTooltip(ViewPoint ground, ViewPoint mouse, ViewPoint middle);

    MapViewBoxes boxes;
    std::vector<CheckpointPlace> checkpoints;
    // Their numbers, as the labels show them.
    std::vector<std::string> checkpointTexts;

    RecentlyDrawn drawn;
    const GameClock& clock;
    // Game thread: the tick of the last capture.
    int64_t capturedAt = -1;

    std::mutex sceneMutex;
    Scene scene;
    // Game thread: what a capture collects before it takes the lock.
    std::vector<Vector> collectedCars;
    std::vector<Vector> collectedBalls;

    // Overlay only.
    Scene shown;
    // The practice ghost of the frame being drawn; null when not practising.
    const GhostPicture* ghost = nullptr;
    MapViewTransform transform;
    // Follows the map until the wheel or a drag moves the view; "Fit" puts it back.
    bool fitted = true;
    MapViewLabels labels;
    // Boxes in view the last frame left out.
    size_t boxesLeftOut = 0;
};
