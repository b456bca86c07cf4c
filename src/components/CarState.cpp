/*
 * Adds boost to what ActorState saves and restores: the base handles the physical fields, then the
 * car's boost component is read or set separately.
 */
#include "CarState.h"

CarState::CarState(Vector location, Rotator rotation, Vector velocity, Vector angularVelocity,
                   float boost)
    : ActorState{location, rotation, velocity, angularVelocity}, boost(boost) {}

CarState CarState::Capture(const CarWrapper& car) {
    CarState state;
    // Assigns just the base part, so boost keeps its default 0 until the component is read.
    static_cast<ActorState&>(state) = ActorState::Capture(car);
    if (car.IsNull()) {
        return state;
    }
    BoostWrapper boostComponent = car.GetBoostComponent();
    if (!boostComponent.IsNull()) {
        state.boost = boostComponent.GetCurrentBoostAmount();
    }
    return state;
}

void CarState::Apply(CarWrapper car) const {
    if (car.IsNull()) {
        return;
    }
    ActorState::Apply(car);
    BoostWrapper boostComponent = car.GetBoostComponent();
    if (!boostComponent.IsNull()) {
        boostComponent.SetBoostAmount(boost);
    }
}
