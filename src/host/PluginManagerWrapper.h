//! The host's plugin manager.
#pragma once

#include <memory>
#include <vector>

#include "LoadedPlugin.h"
#include "ObjectWrapper.h"

class KORDANE_API PluginManagerWrapper : public ObjectWrapper {
  public:
    using ObjectWrapper::ObjectWrapper;

    // Every plugin loaded at the moment of the call, in load order.
    std::vector<std::shared_ptr<Kordane::Plugin::LoadedPlugin>> GetLoadedPlugins() const;

  protected:
    bool namesLiveObject() const override;
};
