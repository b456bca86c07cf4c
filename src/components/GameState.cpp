/*
 * Saves and restores a match's car and ball together through their own Capture and Apply; a null
 * server gives a default state and applies nothing.
 */
#include "GameState.h"

GameState GameState::Capture(const ServerWrapper& server) {
    GameState state;
    if (server.IsNull()) {
        return state;
    }
    state.car = CarState::Capture(server.GetGameCar());
    state.ball = ActorState::Capture(server.GetBall());
    return state;
}

void GameState::Apply(ServerWrapper server) const {
    if (server.IsNull()) {
        return;
    }
    car.Apply(server.GetGameCar());
    ball.Apply(server.GetBall());
}
