//! A car's boost component. Amounts are 0 (empty) to 1 (full) unless the caller writes more.
#pragma once

#include "ActorWrapper.h"

class KORDANE_API BoostWrapper : public ActorWrapper {
  public:
    using ActorWrapper::ActorWrapper;

    float GetCurrentBoostAmount() const;
    void SetBoostAmount(float amount);

  protected:
    bool namesLiveObject() const override;
};
