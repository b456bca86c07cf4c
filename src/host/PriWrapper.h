//! The game's player record as the plugin receives it; built from a 64-bit handle.
#pragma once

#include "PlayerReplicationInfoWrapper.h"

class KORDANE_API PriWrapper : public PlayerReplicationInfoWrapper {
  public:
    using PlayerReplicationInfoWrapper::PlayerReplicationInfoWrapper;
};
