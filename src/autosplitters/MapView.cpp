#include "MapView.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
constexpr ImU32 kBox = IM_COL32(110, 165, 255, 255);
constexpr ImU32 kAwaitedFill = IM_COL32(255, 196, 40, 110);
constexpr ImU32 kAwaited = IM_COL32(255, 196, 40, 255);
constexpr ImU32 kPassed = IM_COL32(95, 105, 125, 160);
constexpr ImU32 kResetBox = IM_COL32(235, 85, 85, 220);
constexpr ImU32 kCheckpoint = IM_COL32(120, 220, 120, 255);
constexpr ImU32 kLocalCar = IM_COL32(255, 95, 60, 255);
constexpr ImU32 kOtherCar = IM_COL32(215, 215, 215, 255);
constexpr ImU32 kBall = IM_COL32(255, 255, 255, 255);
// Each notch of the wheel zooms by this much.
constexpr float kWheelZoom = 1.25f;
// Content below the canvas, so that the canvas's own region scrolls and takes the wheel
// instead of the window around it.
constexpr float kWheelRoom = 64.0f;
// Pixels: the ring round an awaited box too small to see.
constexpr float kSmallBoxRing = 9.0f;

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

const char* Numbered(int32_t checkpoint, char (&text)[12]) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(checkpoint));
    return text;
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
    if (volumes.empty() && !ghost) {
        ImGui::TextUnformatted("This map's auto splitter tests no boxes.");
    } else {
        DrawCanvas(segment, splits);
        if (ImGui::Button("Fit")) {
            fitted = true;
        }
        ImGui::SameLine();
    }
    BeginDisabled(!shown.hasLocalCar);
    if (ImGui::Button("Copy Box At Car") && shown.hasLocalCar) {
        ImGui::SetClipboardText(shown.localCar.BoxCondition().c_str());
    }
    EndDisabled(!shown.hasLocalCar);
    ghost = nullptr;
    ImGui::TreePop();
}

WorldBounds MapView::Bounds() const {
    WorldBounds bounds;
    for (const SplitVolume& volume : volumes) {
        for (const ViewPoint& corner : FootprintCorners(volume)) {
            bounds.Add(corner.x, corner.y);
        }
    }
    for (const CheckpointPlace& place : checkpoints) {
        bounds.Add(place.x, place.y);
    }
    return bounds;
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
    for (const SplitVolume& volume : volumes) {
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
    const ViewPoint clipMin{min.x - 2.0f, min.y - 2.0f};
    const ViewPoint clipMax{max.x + 2.0f, max.y + 2.0f};
    for (const SplitVolume& volume : volumes) {
        std::array<ViewPoint, 4> corners = FootprintCorners(volume);
        for (ViewPoint& corner : corners) {
            corner = transform.ToView(corner.x, corner.y, middle);
        }
        const ClippedPolygon clipped = ClipToRect(corners, clipMin, clipMax);
        if (clipped.count < 3) {
            continue;
        }
        ImVec2 points[8];
        for (size_t i = 0; i < clipped.count; ++i) {
            points[i] = Im(clipped.points[i]);
        }
        const int count = static_cast<int>(clipped.count);
        const bool awaited = volume.AwaitedIn(segment, splits);
        ImU32 colour = kBox;
        if (volume.decides == SplitVolume::Decides::Reset) {
            colour = kResetBox;
        } else if (awaited) {
            colour = kAwaited;
            draw.AddConvexPolyFilled(points, count, kAwaitedFill);
        } else if (volume.PassedIn(segment, splits)) {
            colour = kPassed;
        }
        draw.AddPolyline(points, count, colour, true, awaited ? 2.5f : 1.5f);
        const ViewPoint centre = transform.ToView(volume.centerX, volume.centerY, middle);
        if (centre.x < min.x || centre.x > max.x || centre.y < min.y || centre.y > max.y) {
            continue;
        }
        const float across = std::min(volume.sizeX, volume.sizeY) * transform.Scale();
        const char* label = volume.label.c_str();
        const ImVec2 text = ImGui::CalcTextSize(label);
        if (across > std::max(text.x, text.y) + 4.0f) {
            draw.AddText(ImVec2(centre.x - text.x * 0.5f, centre.y - text.y * 0.5f), colour, label);
            continue;
        }
        // Too small to hold its label: the label goes beside it, and the awaited box gets a
        // ring that can be seen at any zoom.
        if (awaited) {
            draw.AddCircle(Im(centre), kSmallBoxRing, kAwaited, 16, 2.0f);
        }
        draw.AddText(ImVec2(centre.x + kSmallBoxRing, centre.y - text.y - 2.0f), colour, label);
    }
    char number[12];
    for (const CheckpointPlace& place : checkpoints) {
        bool inside = false;
        const ImVec2 at =
            OnCanvas(transform.ToView(place.x, place.y, middle), min, max, 4.0f, inside);
        if (!inside) {
            continue;
        }
        draw.AddCircleFilled(at, 3.5f, kCheckpoint);
        draw.AddText(ImVec2(at.x + 5.0f, at.y - 7.0f), kCheckpoint,
                     Numbered(place.checkpoint, number));
    }
    if (ghost) {
        ghost->Draw(draw, transform, middle);
    }
    for (const Vector& ball : shown.balls) {
        bool inside = false;
        if (Finite(ball)) {
            const ImVec2 at =
                OnCanvas(transform.ToView(ball.X, ball.Y, middle), min, max, 4.0f, inside);
            draw.AddCircle(at, 4.0f, kBall, 12, inside ? 1.5f : 1.0f);
        }
    }
    for (const Vector& car : shown.otherCars) {
        bool inside = false;
        if (Finite(car)) {
            const ImVec2 at =
                OnCanvas(transform.ToView(car.X, car.Y, middle), min, max, 4.0f, inside);
            draw.AddCircleFilled(at, inside ? 3.5f : 2.5f, kOtherCar);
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

    if (hovered) {
        const ViewPoint ground = transform.ToWorld({io.MousePos.x, io.MousePos.y}, middle);
        ImGui::BeginTooltip();
        ImGui::Text("x %.0f, y %.0f", static_cast<double>(ground.x), static_cast<double>(ground.y));
        for (const SplitVolume& volume : volumes) {
            if (FootprintContains(volume, ground.x, ground.y)) {
                ImGui::TextUnformatted(volume.rule.c_str());
            }
        }
        ImGui::EndTooltip();
    }
}
