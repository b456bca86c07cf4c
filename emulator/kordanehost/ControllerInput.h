//! The argument block of the game's SetVehicleInput call: one car's input for one tick.
#pragma once

#include <cstddef>
#include <cstdint>

namespace emu {

// A record of 32-bit fields, as the game hands it to a SetVehicleInput hook. Plugins may
// write into it before the game uses it.
struct ControllerInput {
    float throttle = 0.0f;
    float steer = 0.0f;
    float pitch = 0.0f;
    float yaw = 0.0f;
    float roll = 0.0f;
    float dodgeForward = 0.0f;
    float dodgeStrafe = 0.0f;
    uint32_t handbrake = 0;
    uint32_t jump = 0;
    uint32_t activateBoost = 0;
    uint32_t holdingBoost = 0;
};

static_assert(offsetof(ControllerInput, roll) == 16);
static_assert(sizeof(ControllerInput) == 44);

}  // namespace emu
