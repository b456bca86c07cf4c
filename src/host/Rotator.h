//! The host's rotation value type: 65536 units make a full turn.
#pragma once

#include <cstdint>

struct Rotator {
    int32_t Pitch = 0;
    int32_t Yaw = 0;
    int32_t Roll = 0;

    constexpr Rotator() = default;
    constexpr Rotator(int32_t pitch, int32_t yaw, int32_t roll)
        : Pitch(pitch), Yaw(yaw), Roll(roll) {}
    constexpr bool operator==(const Rotator&) const = default;
};
