//! One plugin loaded into the host: its library, its plugin object and its window.
#pragma once

#include <memory>
#include <string>

#include "DynamicLibrary.h"
#include "host/KordanePlugin.h"
#include "host/LoadedPlugin.h"
#include "host/PluginWindow.h"

namespace emu {

struct PluginSlot {
    int owner = 0;
    // The name it is loaded and unloaded by.
    std::string name;
    // Null for plugins built into the host.
    std::unique_ptr<DynamicLibrary> library;
    std::shared_ptr<Kordane::Plugin::LoadedPlugin> entry;
    std::shared_ptr<Kordane::Plugin::KordanePlugin> plugin;
    Kordane::Plugin::PluginWindow* window = nullptr;
    bool windowOpen = false;
};

}  // namespace emu
