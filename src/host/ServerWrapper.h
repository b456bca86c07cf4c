//! The game event as its server sees it; only the hosting side has one.
#pragma once

#include "BallWrapper.h"
#include "GameEventWrapper.h"

class KORDANE_API ServerWrapper : public GameEventWrapper {
  public:
    using GameEventWrapper::GameEventWrapper;
    using GameEventWrapper::GetCars;

    ArrayWrapper<BallWrapper> GetGameBalls() const;
    // The local player's car, null when there is none.
    CarWrapper GetGameCar() const;
    // The first ball, null when there is none.
    BallWrapper GetBall() const;
    // Puts every player's car back at its spawn point, standing still.
    void ResetPlayers();
    BallWrapper SpawnBall(const Vector& location, bool wake, bool spawnCannon);

  protected:
    bool namesLiveObject() const override;
};
