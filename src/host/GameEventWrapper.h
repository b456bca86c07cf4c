//! A game event: a match, free play or a tutorial.
#pragma once

#include "ActorWrapper.h"
#include "ArrayWrapper.h"
#include "CarWrapper.h"

class KORDANE_API GameEventWrapper : public ActorWrapper {
  public:
    using ActorWrapper::ActorWrapper;

    // The cars of every player in the game event.
    ArrayWrapper<CarWrapper> GetCars() const;

  protected:
    bool namesLiveObject() const override;
};
