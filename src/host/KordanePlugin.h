//! Base class of every plugin object the host loads.
#pragma once

#include <memory>

#include "CVarManagerWrapper.h"
#include "GameWrapper.h"
#include "HostApi.h"

namespace Kordane::Plugin {

// The host fills cvarManager and gameWrapper before onLoad and calls onLoad and onUnload on
// its game thread. The members are defined here, so each plugin library carries (and
// exports) its own copy of them.
class KORDANE_API KordanePlugin {
  public:
    KordanePlugin() = default;
    KordanePlugin(const KordanePlugin&) = default;
    KordanePlugin(KordanePlugin&&) = default;
    KordanePlugin& operator=(const KordanePlugin&) = default;
    KordanePlugin& operator=(KordanePlugin&&) = default;
    virtual ~KordanePlugin() {}

    virtual void onLoad() {}
    virtual void onUnload() {}

    std::shared_ptr<CVarManagerWrapper> cvarManager;
    std::shared_ptr<GameWrapper> gameWrapper;
};

}  // namespace Kordane::Plugin
