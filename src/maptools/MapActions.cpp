/*
 * Moves the car, resets the players and clears or places balls for the map tools. Each call asks
 * the host afresh for the server object and keeps no wrapper afterwards, so a match that started
 * or ended since the last call is never acted on through an old one.
 */
#include "MapActions.h"

#include <vector>

#include "Splitwright.h"
#include "components/CarState.h"

// Only the first call's plugin counts: it supplies the game wrapper, and later calls return the
// same object whatever plugin they pass.
MapActions& MapActions::Get(Splitwright* plugin) {
    static std::unique_ptr<MapActions> actions;
    if (!actions) {
        actions = std::make_unique<MapActions>(plugin->gameWrapper);
    }
    return *actions;
}

MapActions::MapActions(std::shared_ptr<GameWrapper> game) : game(std::move(game)) {}

void MapActions::DestroyBalls() {
    ServerWrapper server = game->GetGameEventAsServer();
    if (server.IsNull()) {
        return;
    }
    // Copy first: destroying a ball changes the game's list under the enumeration.
    auto balls = server.GetGameBalls();
    std::vector<BallWrapper> doomed;
    for (int i = 0; i < balls.Count(); ++i) {
        doomed.push_back(balls.Get(i));
    }
    for (auto& ball : doomed) {
        ball.DoDestroy();
    }
}

void MapActions::ResetPlayers() {
    ServerWrapper server = game->GetGameEventAsServer();
    if (!server.IsNull()) {
        server.ResetPlayers();
    }
}

void MapActions::SetCarState(const Vector& location, const Rotator& rotation,
                             const Vector& velocity, const Vector& angularVelocity, float boost) {
    ServerWrapper server = game->GetGameEventAsServer();
    if (server.IsNull()) {
        return;
    }
    CarWrapper car = server.GetGameCar();
    // The server may have no car at this moment; the state is then dropped, not kept for a later
    // car.
    if (!car.IsNull()) {
        CarState(location, rotation, velocity, angularVelocity, boost).Apply(car);
    }
}

void MapActions::SpawnBall(const Vector& location) {
    ServerWrapper server = game->GetGameEventAsServer();
    if (server.IsNull()) {
        return;
    }
    BallWrapper ball = server.SpawnBall(location, true, false);
    if (!ball.IsNull()) {
        ball.Stop();
    }
}
