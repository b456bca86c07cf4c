//! The game actions the map tools share: move the car, reset the players, place balls.
#pragma once

#include <memory>

#include "host/GameWrapper.h"
#include "host/Rotator.h"
#include "host/Vector.h"

class Splitwright;

// Game thread. Each action acts on the game as its server and does nothing, silently, when
// the host has none (the main menu, a match joined as a client).
class MapActions {
  public:
    // The library's single object; the first request creates it for this plugin.
    static MapActions& Get(Splitwright* plugin);

    // Lives as long as the library, longer than the plugin object, so it keeps its own
    // reference to the game wrapper.
    explicit MapActions(std::shared_ptr<GameWrapper> game);

    // Every ball, although the game's list shrinks while they go.
    void DestroyBalls();
    void ResetPlayers();
    // Stops the car at location facing rotation, with that boost (0 to 1).
    void SetCarState(const Vector& location, const Rotator& rotation, const Vector& velocity,
                     const Vector& angularVelocity, float boost);
    // A new ball standing still at location.
    void SpawnBall(const Vector& location);

  private:
    std::shared_ptr<GameWrapper> game;
};
