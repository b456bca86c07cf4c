//! A car's physical state and its boost.
#pragma once

#include "components/ActorState.h"
#include "host/CarWrapper.h"

struct CarState : ActorState {
    // 0 (empty) to 1 (full).
    float boost = 0.0f;

    CarState() = default;
    CarState(Vector location, Rotator rotation, Vector velocity, Vector angularVelocity,
             float boost);

    // A missing boost component captures as 0 and is left alone by Apply.
    static CarState Capture(const CarWrapper& car);
    void Apply(CarWrapper car) const;
};
