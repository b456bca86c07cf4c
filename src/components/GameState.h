//! The local game's car and ball, captured together and written back car first.
#pragma once

#include "components/ActorState.h"
#include "components/CarState.h"
#include "host/ServerWrapper.h"

struct GameState {
    CarState car;
    ActorState ball;

    static GameState Capture(const ServerWrapper& server);
    void Apply(ServerWrapper server) const;
};
