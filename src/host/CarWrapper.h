//! A player's car.
#pragma once

#include "VehicleWrapper.h"

// Adds no members; the liveness test is inherited from VehicleWrapper.
class KORDANE_API CarWrapper : public VehicleWrapper {
  public:
    using VehicleWrapper::VehicleWrapper;
};
