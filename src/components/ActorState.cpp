/*
 * Copies location, rotation and both velocities out of a game object and writes the same four
 * back, so that applying a capture restores its motion as well as its place.
 */
#include "ActorState.h"

ActorState ActorState::Capture(const ActorWrapper& actor) {
    ActorState state;
    if (actor.IsNull()) {
        return state;
    }
    state.location = actor.GetLocation();
    state.rotation = actor.GetRotation();
    state.velocity = actor.GetVelocity();
    state.angularVelocity = actor.GetAngularVelocity();
    return state;
}

void ActorState::Apply(ActorWrapper actor) const {
    if (actor.IsNull()) {
        return;
    }
    actor.SetLocation(location);
    actor.SetRotation(rotation);
    actor.SetVelocity(velocity);
    actor.SetAngularVelocity(angularVelocity, false);
}
