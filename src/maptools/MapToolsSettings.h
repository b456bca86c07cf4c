//! The Map Tools tab's settings that stay between sessions: the chosen map, and each map's Auto
//! Start, Auto Split and Auto Reset switches and whether its auto splitter is enabled, held as
//! the host's saved console variables.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "components/Lifetime.h"
#include "host/CVarWrapper.h"

class MapToolsComponent;
class MapToolsSelectorComponent;
class Splitwright;

// Game thread only: the variables' handlers, Adopt and SaveChoice. The host sets the saved
// values after the plugin has loaded, in an order of its own, so every handler gives a whole
// state however the values arrive: at most the chosen map's splitter is enabled.
class MapToolsSettings {
  public:
    // speedrun_maptools_map: the chosen map's key.
    static constexpr const char* kChosenMapCvar = "speedrun_maptools_map";
    // "speedrun_maptools_<key>_autostart", "_autosplit", "_autoreset" and "_enabled".
    static std::string SwitchCvar(const std::string& key, const char* suffix);

    // Registers speedrun_maptools_map with the first map of the selector's list as its
    // default. The selector outlives this object.
    MapToolsSettings(Splitwright* plugin, MapToolsSelectorComponent& selector);

    // A map the selector lists now. Registers its four variables the first time its key is
    // seen, gives its splitter the switches they hold (a map file changed and read again keeps
    // the runner's switches) and has its panel save what the runner changes.
    void Adopt(MapToolsComponent& map);
    // The chosen map and every map's switches, as they are now.
    void SaveChoice();

  private:
    // The map of that key in the selector's list, with its index.
    std::optional<int32_t> IndexOf(const std::string& key) const;
    // The map at index becomes the chosen one; every other map's splitter is switched off.
    void Choose(int32_t index);
    void Save(const MapToolsComponent& map);
    void Set(const std::string& name, const std::string& value);
    void OnChosenMapSet(CVarWrapper cvar);
    void OnEnabledSet(const std::string& key, CVarWrapper cvar);

    Splitwright* const plugin;
    MapToolsSelectorComponent& selector;
    // Keys whose variables have their handlers; a variable outlives the map that made it.
    std::set<std::string> registeredKeys;
    Lifetime lifetime;
};
