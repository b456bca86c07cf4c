#include "MapView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "components/GameClock.h"
#include "components/PanelHelpers.h"
#include "host/BallWrapper.h"
#include "host/CarWrapper.h"
#include "host/GameWrapper.h"
#include "host/ServerWrapper.h"
#include "practice/GhostPicture.h"

namespace {

constexpr ImU32 kBackground = IM_COL32(22, 26, 33, 255);
constexpr ImU32 kLabelBackdrop = IM_COL32(22, 26, 33, 200);
constexpr ImU32 kCheckpoint = IM_COL32(120, 220, 120, 255);
constexpr ImU32 kLocalCar = IM_COL32(255, 95, 60, 255);
constexpr ImU32 kOtherCar = IM_COL32(215, 215, 215, 255);
constexpr ImU32 kBall = IM_COL32(255, 255, 255, 255);
// Each notch of the wheel zooms by this much.
constexpr float kWheelZoom = 1.25f;
// Content below the canvas, so that the canvas's own region scrolls and takes the wheel
// instead of the window around it.
constexpr float kWheelRoom = 64.0f;
// Pixels: a checkpoint's dot, and the room kept round it.
constexpr float kCheckpointDot = 3.5f;
constexpr float kCheckpointKept = 4.5f;
// Pixels from a checkpoint's dot within which the mouse names it.
constexpr float kCheckpointHover = 6.0f;
// Rules a tooltip lists at most; it is a draw list of its own.
constexpr size_t kTooltipRules = 12;

bool Finite(const Vector& at) {
    return std::isfinite(at.X) && std::isfinite(at.Y) && std::isfinite(at.Z);
}

ImVec2 Im(ViewPoint point) {
    return {point.x, point.y};
}

// A point far outside the canvas is drawn on its edge, so a car that left the map still shows
// which way it went.
ImVec2 OnCanvas(ViewPoint point, const ImVec2& min, const ImVec2& max, float inset, bool& inside) {
    const ImVec2 clamped(std::clamp(point.x, min.x + inset, max.x - inset),
                         std::clamp(point.y, min.y + inset, max.y - inset));
    inside = clamped.x == point.x && clamped.y == point.y;
    return clamped;
}

ViewPoint MeasureText(const char* text) {
    const ImVec2 size = ImGui::CalcTextSize(text);
    return {size.x, size.y};
}

}  // namespace

void MapView::Capture(GameWrapper& game) {
    if (!drawn.Recently()) {
        return;
    }
    const int64_t tick = clock.TotalTicks();
    if (tick == capturedAt) {
        return;
    }
    capturedAt = tick;
    CarWrapper local = game.GetLocalCar();
    const auto place = CarPlace::Of(local);
    ServerWrapper server = game.GetGameEventAsServer();
    collectedCars.clear();
    collectedBalls.clear();
    if (!server.IsNull()) {
        ArrayWrapper<CarWrapper> cars = server.GetCars();
        for (int i = 0; !cars.IsNull() && i < cars.Count() && collectedCars.size() < kMaxCars;
             ++i) {
            CarWrapper car = cars.Get(i);
            if (!car.IsNull() && car.memory_address != local.memory_address) {
                collectedCars.push_back(car.GetLocation());
            }
        }
        ArrayWrapper<BallWrapper> balls = server.GetGameBalls();
        for (int i = 0; !balls.IsNull() && i < balls.Count() && collectedBalls.size() < kMaxBalls;
             ++i) {
            BallWrapper ball = balls.Get(i);
            if (!ball.IsNull()) {
                collectedBalls.push_back(ball.GetLocation());
            }
        }
    }
    // Swapped, not copied: both sides keep their buffers, and the lock is held only for this.
    std::lock_guard lock(sceneMutex);
    scene.hasLocalCar = place.has_value();
    if (place) {
        scene.localCar = *place;
    }
    scene.otherCars.swap(collectedCars);
    scene.balls.swap(collectedBalls);
}

void MapView::Render(int32_t segment, int32_t splits, const GhostPicture* practiceGhost) {
    if (!ImGui::TreeNode("Map View")) {
        return;
    }
    ghost = practiceGhost;
    drawn.Drawn();
    {
        std::lock_guard lock(sceneMutex);
        shown.hasLocalCar = scene.hasLocalCar;
        shown.localCar = scene.localCar;
        shown.otherCars.assign(scene.otherCars.begin(), scene.otherCars.end());
        shown.balls.assign(scene.balls.begin(), scene.balls.end());
    }
    if (Volumes().empty() && !ghost) {
        ImGui::TextUnformatted("This map's auto splitter tests no boxes.");
    } else {
        DrawCanvas(segment, splits);
        if (ImGui::Button("Fit")) {
            fitted = true;
        }
        ImGui::SameLine();
    }
    // A place no map file can hold gives no line to paste.
    const bool copyable = shown.hasLocalCar && shown.localCar.FitsAMapFile();
    BeginDisabled(!copyable);
    if (ImGui::Button("Copy Box At Car") && copyable) {
        ImGui::SetClipboardText(shown.localCar.BoxCondition().c_str());
    }
    EndDisabled(!copyable);
    ghost = nullptr;
    ImGui::TreePop();
}

WorldBounds MapView::Bounds() const {
    WorldBounds bounds = boxes.Bounds();
    for (const CheckpointPlace& place : checkpoints) {
        bounds.Add(place.x, place.y);
    }
    return bounds;
}

void MapView::ShowCheckpoints(std::vector<CheckpointPlace> places) {
    if (places.size() > kMaxCheckpoints) {
        places.resize(kMaxCheckpoints);
    }
    checkpoints = std::move(places);
    checkpointTexts.clear();
    for (const CheckpointPlace& place : checkpoints) {
        checkpointTexts.push_back(std::to_string(place.checkpoint));
    }
}

WorldBounds MapView::FitBounds(int32_t segment, int32_t splits) const {
    if (!ghost || !ghost->path) {
        WorldBounds bounds = Bounds();
        if (ghost) {
            ghost->AddTo(bounds);
        }
        return bounds;
    }
    WorldBounds bounds;
    ghost->AddTo(bounds);
    for (const SplitVolume& volume : Volumes()) {
        if (volume.AwaitedIn(segment, splits)) {
            for (const ViewPoint& corner : FootprintCorners(volume)) {
                bounds.Add(corner.x, corner.y);
            }
        }
    }
    return bounds;
}

void MapView::DrawCanvas(int32_t segment, int32_t splits) {
    const float width = std::max(ImGui::GetContentRegionAvail().x, 120.0f);
    const ImVec2 size(width, std::clamp(width * 0.75f, 160.0f, 480.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    const bool visible = ImGui::BeginChild("Map", size, true, ImGuiWindowFlags_NoScrollbar);
    ImGui::PopStyleVar();
    if (visible) {
        DrawInChild(segment, splits, {size.x, size.y});
    }
    ImGui::EndChild();
    if (visible && boxesLeftOut > 0) {
        ImGui::TextUnformatted((std::to_string(boxesLeftOut) +
                                " boxes in view are too many to draw at once: zoom in to see them.")
                                   .c_str());
    }
}

void MapView::DrawInChild(int32_t segment, int32_t splits, ViewPoint size) {
    // The wheel scrolls this region (see kWheelRoom); it is put back at once, and the canvas
    // is placed at the region's corner so that a scroll in this very frame does not move it.
    ImGui::SetScrollX(0.0f);
    ImGui::SetScrollY(0.0f);
    const ImVec2 min = ImGui::GetWindowPos();
    const ImVec2 max(min.x + size.x, min.y + size.y);
    const ViewPoint middle{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    ImGui::SetCursorScreenPos(min);
    ImGui::InvisibleButton("canvas", ImVec2(size.x, size.y));
    const bool hovered = ImGui::IsItemHovered();
    const bool dragging = ImGui::IsItemActive() && ImGui::IsMouseDragging(0);
    ImGui::Dummy(ImVec2(1.0f, kWheelRoom));

    const ImGuiIO& io = ImGui::GetIO();
    if (fitted) {
        transform = MapViewTransform::Fit(FitBounds(segment, splits), {size.x, size.y}, kMargin);
    }
    if (hovered && io.MouseWheel != 0.0f) {
        transform.ZoomAbout({io.MousePos.x, io.MousePos.y}, middle,
                            std::pow(kWheelZoom, io.MouseWheel));
        fitted = false;
    }
    if (dragging) {
        transform.Pan({io.MouseDelta.x, io.MouseDelta.y});
        fitted = false;
    }

    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddRectFilled(min, max, kBackground);
    const ViewPoint canvasMin{min.x, min.y};
    const ViewPoint canvasMax{max.x, max.y};
    labels.Begin(canvasMin, canvasMax);
    // Checkpoints' dots are kept clear of labels, so that a dot in a box never hides its number.
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        bool inside = false;
        const ImVec2 at = OnCanvas(transform.ToView(checkpoints[i].x, checkpoints[i].y, middle),
                                   min, max, 4.0f, inside);
        if (inside) {
            labels.Keep({at.x, at.y}, kCheckpointKept);
            labels.Add(MapViewLabels::Rank::Checkpoint, {at.x, at.y}, 0.0f,
                       checkpointTexts[i].c_str(), kCheckpoint);
        }
    }
    // The markers drawn last keep their room; the boxes leave some for the labels.
    const int room = kMostVertices - kMarkerVertices - draw.VtxBuffer.Size;
    boxesLeftOut = boxes.Draw(draw, {transform, canvasMin, canvasMax, middle, segment, splits},
                              room - kLabelVertices, labels);
    labels.Place(MeasureText, kMostVertices - kMarkerVertices - draw.VtxBuffer.Size);
    char more[16];
    for (const MapViewLabels::Piece& piece : labels.Pieces()) {
        // A backdrop, so that a label reads over the outlines under it.
        draw.AddRectFilled(ImVec2(piece.at.x - 1.0f, piece.at.y),
                           ImVec2(piece.at.x + piece.size.x + 1.0f, piece.at.y + piece.size.y),
                           kLabelBackdrop);
        draw.AddText(
            Im(piece.at), piece.colour,
            piece.text != nullptr ? piece.text : MapViewLabels::MoreText(piece.more, more));
    }
    DrawMarkers(draw, canvasMin, canvasMax, middle);
    if (hovered) {
        const ViewPoint mouse{io.MousePos.x, io.MousePos.y};
        ShowTooltip(transform.ToWorld(mouse, middle), mouse, middle);
    }
}

void MapView::DrawMarkers(ImDrawList& draw, ViewPoint canvasMin, ViewPoint canvasMax,
                          ViewPoint middle) {
    const ImVec2 min = Im(canvasMin);
    const ImVec2 max = Im(canvasMax);
    for (const CheckpointPlace& place : checkpoints) {
        bool inside = false;
        const ImVec2 at =
            OnCanvas(transform.ToView(place.x, place.y, middle), min, max, 4.0f, inside);
        if (inside) {
            draw.AddCircleFilled(at, kCheckpointDot, kCheckpoint, kDotSegments);
        }
    }
    if (ghost) {
        ghost->Draw(draw, transform, middle);
    }
    for (const Vector& ball : shown.balls) {
        bool inside = false;
        if (Finite(ball)) {
            const ImVec2 at =
                OnCanvas(transform.ToView(ball.X, ball.Y, middle), min, max, 4.0f, inside);
            draw.AddCircle(at, 4.0f, kBall, kBallSegments, inside ? 1.5f : 1.0f);
        }
    }
    for (const Vector& car : shown.otherCars) {
        bool inside = false;
        if (Finite(car)) {
            const ImVec2 at =
                OnCanvas(transform.ToView(car.X, car.Y, middle), min, max, 4.0f, inside);
            draw.AddCircleFilled(at, inside ? 3.5f : 2.5f, kOtherCar, kDotSegments);
        }
    }
    if (shown.hasLocalCar) {
        const Vector& car = shown.localCar.location;
        bool inside = false;
        const ImVec2 at = OnCanvas(transform.ToView(car.X, car.Y, middle), min, max, 8.0f, inside);
        // The arrow points where the car faces: the yaw's direction turned into the view.
        const ImVec2 ahead =
            Im(MapViewTransform::DirectionInView(YawDirection(shown.localCar.rotation.Yaw)));
        const ImVec2 side(-ahead.y, ahead.x);
        const float length = inside ? 9.0f : 6.0f;
        draw.AddTriangleFilled(ImVec2(at.x + ahead.x * length, at.y + ahead.y * length),
                               ImVec2(at.x - ahead.x * length * 0.6f + side.x * length * 0.6f,
                                      at.y - ahead.y * length * 0.6f + side.y * length * 0.6f),
                               ImVec2(at.x - ahead.x * length * 0.6f - side.x * length * 0.6f,
                                      at.y - ahead.y * length * 0.6f - side.y * length * 0.6f),
                               kLocalCar);
    }
}

// The ground under the mouse, the checkpoints at it and the rules of the boxes there: a few,
// however many lie on top of each other.
void MapView::ShowTooltip(ViewPoint ground, ViewPoint mouse, ViewPoint middle) {
    ImGui::BeginTooltip();
    ImGui::Text("x %.0f, y %.0f", static_cast<double>(ground.x), static_cast<double>(ground.y));
    for (const CheckpointPlace& place : checkpoints) {
        const ViewPoint at = transform.ToView(place.x, place.y, middle);
        if (std::fabs(at.x - mouse.x) <= kCheckpointHover &&
            std::fabs(at.y - mouse.y) <= kCheckpointHover) {
            ImGui::Text("Checkpoint %d", static_cast<int>(place.checkpoint));
        }
    }
    size_t found = 0;
    for (size_t i = 0; i < boxes.Volumes().size(); ++i) {
        if (boxes.Contains(i, ground.x, ground.y) && found++ < kTooltipRules) {
            ImGui::TextUnformatted(boxes.Volumes()[i].rule.c_str());
        }
    }
    if (found > kTooltipRules) {
        ImGui::TextUnformatted(
            ("and " + std::to_string(found - kTooltipRules) + " more boxes here").c_str());
    }
    ImGui::EndTooltip();
}
