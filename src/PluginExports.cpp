/*
 * Creates the plugin object on the first getPlugin call and keeps it in one shared owner until
 * deleteMe empties it.
 */
#include "PluginExports.h"

#include "PluginInfo.h"
#include "Splitwright.h"
#include "livesplit/LiveSplitManager.h"

namespace {

std::shared_ptr<Kordane::Plugin::KordanePlugin>& pluginOwner() {
    static std::shared_ptr<Kordane::Plugin::KordanePlugin> owner;
    return owner;
}

}  // namespace

extern "C" {

PluginExportRecord exports = {
    .apiBuild = kKordaneApiBuild,
    .reserved0 = 0,
    .sourceFile = SPLITWRIGHT_MAIN_SOURCE,
    .className = splitwright::kClassName,
    .displayName = splitwright::kDisplayName,
    .version = splitwright::kVersion,
    .pluginType = splitwright::kPluginType,
    .reserved1 = 0,
    .getPluginFn = &getPlugin,
    .deleteMeFn = &deleteMe,
};

std::shared_ptr<Kordane::Plugin::KordanePlugin>* getPlugin() {
    auto& owner = pluginOwner();
    if (!owner) {
        owner = std::make_shared<Splitwright>();
    }
    // Hands out the address of the static owner, not a copy, so the call adds no reference and
    // deleteMe's reset also empties what the caller sees through this pointer.
    return &owner;
}

void deleteMe() {
    pluginOwner().reset();
    // The host closes the library next; its worker threads end here, not in its destructors.
    LiveSplitManager::ShutDown();
}
}
