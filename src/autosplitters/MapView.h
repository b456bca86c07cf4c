//! The "Map View" of a map's auto splitter: a top-down picture of the boxes it tests, the
//! cars, the balls and the map's checkpoints, with the box the run waits for highlighted.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "autosplitters/MapViewTransform.h"
#include "autosplitters/SplitVolume.h"
#include "components/RecentlyDrawn.h"
#include "mapfiles/CarPlace.h"

class GameClock;
class GameWrapper;
struct GhostPicture;

// The volumes and checkpoints are given once, before the view is first drawn, and never
// change. Capture runs on the game thread and copies the cars and balls under sceneMutex, once
// a tick and only while the view is on screen; Render runs in the overlay and keeps the zoom
// and pan to itself.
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
    static constexpr float kMargin = 24.0f;

    explicit MapView(const GameClock& clock) : drawn(clock), clock(clock) {}
    MapView(const MapView&) = delete;
    MapView& operator=(const MapView&) = delete;

    void ShowVolumes(std::vector<SplitVolume> shown) { volumes = std::move(shown); }
    void ShowCheckpoints(std::vector<CheckpointPlace> places) { checkpoints = std::move(places); }
    const std::vector<SplitVolume>& Volumes() const { return volumes; }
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

    std::vector<SplitVolume> volumes;
    std::vector<CheckpointPlace> checkpoints;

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
};
