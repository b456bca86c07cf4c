//! The host's entry for one loaded plugin, as the plugin manager lists it.
#pragma once

#include <string>

#include "HostApi.h"
#include "PluginExportRecord.h"

namespace Kordane::Plugin {

struct KORDANE_API LoadedPlugin {
    // The name the host loads it by ("plugin load NAME").
    std::string _filename;
    // The plugin's exports record; valid while the plugin stays loaded.
    const PluginExportRecord* _details = nullptr;
};

}  // namespace Kordane::Plugin
