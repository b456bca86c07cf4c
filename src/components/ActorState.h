//! The physical state of one game object, captured from and applied to the game.
#pragma once

#include "host/ActorWrapper.h"
#include "host/Rotator.h"
#include "host/Vector.h"

// A plain value; default-constructed, every field is zero. Capture and apply run on the game
// thread; a null actor captures as zeros and applies as nothing.
struct ActorState {
    Vector location;
    Rotator rotation;
    Vector velocity;
    Vector angularVelocity;

    static ActorState Capture(const ActorWrapper& actor);
    void Apply(ActorWrapper actor) const;
};
