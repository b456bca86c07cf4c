//! A vehicle: an actor with a driver and a boost component.
#pragma once

#include "ActorWrapper.h"
#include "BoostWrapper.h"
#include "PriWrapper.h"

class KORDANE_API VehicleWrapper : public ActorWrapper {
  public:
    using ActorWrapper::ActorWrapper;

    PriWrapper GetPRI() const;
    BoostWrapper GetBoostComponent() const;

  protected:
    bool namesLiveObject() const override;
};
