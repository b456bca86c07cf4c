//! The direction the local car faces, which tells a tutorial's pop-ups apart.
#pragma once

#include <cstdint>
#include <optional>

#include "host/GameWrapper.h"

// A range of yaw in rotation units (65536 to a turn).
struct TutorialFacing {
    int32_t low;
    int32_t high;

    // Both ends included.
    constexpr bool Contains(int32_t yaw) const { return yaw >= low && yaw <= high; }
    // Both ends excluded.
    constexpr bool StrictlyContains(int32_t yaw) const { return yaw > low && yaw < high; }
};

// The local car's yaw, or nothing without a local car.
inline std::optional<int32_t> LocalCarYaw(GameWrapper& game) {
    CarWrapper car = game.GetLocalCar();
    if (car.IsNull()) {
        return std::nullopt;
    }
    return car.GetRotation().Yaw;
}
