//! A player's record in the match.
#pragma once

#include "ActorWrapper.h"
#include "UnrealStringWrapper.h"

// Reads a player's id and name through the inherited handle, with its own liveness test behind
// IsNull.
class KORDANE_API PlayerReplicationInfoWrapper : public ActorWrapper {
  public:
    using ActorWrapper::ActorWrapper;

    int GetPlayerID() const;
    UnrealStringWrapper GetPlayerName() const;

  protected:
    bool namesLiveObject() const override;
};
