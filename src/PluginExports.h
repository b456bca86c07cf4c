//! The three symbols the host looks up in the library.
#pragma once

#include <memory>

#include "host/HostApi.h"
#include "host/KordanePlugin.h"
#include "host/PluginExportRecord.h"

extern "C" {
// Filled in when the library is initialised, before the host reads it.
KORDANE_PLUGIN_EXPORT extern PluginExportRecord exports;
// The process-wide owner of the plugin object; the first call creates the object.
KORDANE_PLUGIN_EXPORT std::shared_ptr<Kordane::Plugin::KordanePlugin>* getPlugin();
// Drops the owner's reference (the object dies with its last owner) and ends the library's
// LiveSplit connection and workers. The host calls it just before it closes the library.
KORDANE_PLUGIN_EXPORT void deleteMe();
}
