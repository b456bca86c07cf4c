//! A ball of the current game.
#pragma once

#include "ActorWrapper.h"

class KORDANE_API BallWrapper : public ActorWrapper {
  public:
    using ActorWrapper::ActorWrapper;

    // Removes the ball from the game; the handle names nothing afterwards.
    void DoDestroy();

  protected:
    bool namesLiveObject() const override;
};
