/*
 * Keeps the chosen map and the switches of each map's auto splitter in step with console
 * variables, in both directions. A changed variable calls back here, and the callback finds the
 * map by its key and writes the splitter's field. A change made in the fields goes the other way,
 * through SaveChoice or the splitter's saveSwitches, and Set writes it to the variables. The
 * fields are set before the matching variable, and Set skips equal text, so a change does not echo
 * back and forth.
 */
#include "MapToolsSettings.h"

#include <atomic>

#include "Splitwright.h"
#include "autosplitters/AutoSplitterComponent.h"
#include "components/CvarValue.h"
#include "maptools/MapToolsSelectorComponent.h"

namespace {

// The switches of a map's Auto Splitter panel, each a saved variable of its own.
struct SwitchSetting {
    const char* suffix;
    const char* what;
    // A pointer to member, so one table serves every splitter: `->*` or `.*` picks the field on
    // whichever map is at hand.
    std::atomic<bool> AutoSplitterComponent::*flag;
};

constexpr SwitchSetting kSwitches[] = {
    {"_autostart", "Auto Start: its auto splitter sends LiveSplit its starts",
     &AutoSplitterComponent::isAutoStartEnabled},
    {"_autosplit", "Auto Split: its auto splitter sends LiveSplit its splits",
     &AutoSplitterComponent::isAutoSplitEnabled},
    {"_autoreset", "Auto Reset: its auto splitter sends LiveSplit its resets",
     &AutoSplitterComponent::isAutoResetEnabled},
};
// Kept out of kSwitches because turning it on does more than set a field: it chooses the map and
// runs OnEnable.
constexpr const char* kEnabledSuffix = "_enabled";

}  // namespace

// Key "drusksbeach" with "_autosplit" gives "speedrun_maptools_drusksbeach_autosplit".
std::string MapToolsSettings::SwitchCvar(const std::string& key, const char* suffix) {
    return "speedrun_maptools_" + key + suffix;
}

// The selector's mapKeys must be filled before this runs, as the first key becomes the variable's
// default.
MapToolsSettings::MapToolsSettings(Splitwright* plugin, MapToolsSelectorComponent& selector)
    : plugin(plugin), selector(selector) {
    auto chosen = plugin->cvarManager->registerCvar(
        kChosenMapCvar, selector.mapKeys.empty() ? "" : selector.mapKeys.front(),
        "The key of the map chosen in the Map Tools tab");
    chosen.addOnValueChanged(
        lifetime.guard([this](std::string, CVarWrapper cvar) { OnChosenMapSet(cvar); }));
}

void MapToolsSettings::Adopt(MapToolsComponent& map) {
    auto& splitter = map.autoSplitter;
    if (!splitter) {
        return;
    }
    const std::string key = map.key;
    auto& console = *plugin->cvarManager;
    // A key seen before keeps its variables and callbacks, so a map that takes over the key does
    // not register a second set.
    if (registeredKeys.insert(key).second) {
        for (const auto& setting : kSwitches) {
            auto cvar = console.registerCvar(SwitchCvar(key, setting.suffix), "1",
                                             "\"" + map.title + "\", " + setting.what, true, true,
                                             0.0f, true, 1.0f);
            // Captures the key, not the map: the map object can be replaced or move in the list
            // while the callback lives on.
            cvar.addOnValueChanged(lifetime.guard(
                [this, key, flag = setting.flag](std::string oldValue, CVarWrapper cvar) {
                    if (!AcceptSwitchValue(*plugin->cvarManager, cvar, oldValue, "Map Tools")) {
                        return;
                    }
                    if (const auto index = IndexOf(key)) {
                        selector.mapTools[*index]->autoSplitter.get()->*flag = cvar.getBoolValue();
                    }
                }));
        }
        auto enabled = console.registerCvar(
            SwitchCvar(key, kEnabledSuffix), "0",
            "\"" + map.title + "\", its auto splitter is enabled (and the map chosen)", true, true,
            0.0f, true, 1.0f);
        enabled.addOnValueChanged(
            lifetime.guard([this, key](std::string oldValue, CVarWrapper cvar) {
                if (AcceptSwitchValue(*plugin->cvarManager, cvar, oldValue, "Map Tools")) {
                    OnEnabledSet(key, cvar);
                }
            }));
    }
    // Runs for known keys too, so a replacement map takes over the switch values. The enabled
    // variable is not read here; only a change of it enables a splitter.
    for (const auto& setting : kSwitches) {
        (*splitter).*setting.flag = console.getCvar(SwitchCvar(key, setting.suffix)).getBoolValue();
    }
    splitter->saveSwitches = lifetime.guard([this, key] {
        if (const auto index = IndexOf(key)) {
            Save(*selector.mapTools[*index]);
        }
    });
}

void MapToolsSettings::SaveChoice() {
    const int32_t chosen = selector.selectedMap;
    if (chosen >= 0 && chosen < static_cast<int32_t>(selector.mapKeys.size())) {
        Set(kChosenMapCvar, selector.mapKeys[chosen]);
    }
    // Comes after the chosen key is set, so a map saved as enabled is already the chosen one.
    for (const auto& map : selector.mapTools) {
        Save(*map);
    }
}

// The index fits mapTools as well as mapKeys, and is looked up afresh each time because a reload
// can shift it.
std::optional<int32_t> MapToolsSettings::IndexOf(const std::string& key) const {
    for (size_t i = 0; i < selector.mapKeys.size(); ++i) {
        if (selector.mapKeys[i] == key) {
            return static_cast<int32_t>(i);
        }
    }
    return std::nullopt;
}

// Switches the others off but leaves the chosen map's own splitter as it is. With four maps and
// index 2, maps 0, 1 and 3 go off.
void MapToolsSettings::Choose(int32_t index) {
    selector.SetChosen(index);
    for (int32_t i = 0; i < static_cast<int32_t>(selector.mapTools.size()); ++i) {
        const auto& map = *selector.mapTools[i];
        if (i != index && map.autoSplitter) {
            map.autoSplitter->isEnabled = false;
            Set(SwitchCvar(map.key, kEnabledSuffix), "0");
        }
    }
}

void MapToolsSettings::Save(const MapToolsComponent& map) {
    if (!map.autoSplitter) {
        return;
    }
    for (const auto& setting : kSwitches) {
        Set(SwitchCvar(map.key, setting.suffix), ((*map.autoSplitter).*setting.flag) ? "1" : "0");
    }
    Set(SwitchCvar(map.key, kEnabledSuffix), map.autoSplitter->isEnabled ? "1" : "0");
}

// Every change is written to the host's configuration: only what differs is set.
void MapToolsSettings::Set(const std::string& name, const std::string& value) {
    auto cvar = plugin->cvarManager->getCvar(name);
    // Compares text, not meaning: "1.0" differs from "1" and is rewritten. A name without a
    // variable is passed over.
    if (!cvar.IsNull() && cvar.getStringValue() != value) {
        cvar.setValue(value);
    }
}

void MapToolsSettings::OnChosenMapSet(CVarWrapper cvar) {
    const std::string key = cvar.getStringValue();
    if (const auto index = IndexOf(key)) {
        Choose(*index);
        return;
    }
    // Put back the map that stays chosen, which always exists (the value before may not).
    const int32_t chosen = selector.selectedMap;
    if (chosen < 0 || chosen >= static_cast<int32_t>(selector.mapKeys.size())) {
        return;
    }
    plugin->cvarManager->log("Map Tools: no map has the key '" + key +
                             "' (a map file that gave it may be gone); keeping \"" +
                             selector.mapTitles[chosen] + "\".");
    // This key is in the list, so a callback from this set ends in Choose and does not come back
    // here.
    cvar.setValue(selector.mapKeys[chosen]);
}

void MapToolsSettings::OnEnabledSet(const std::string& key, CVarWrapper cvar) {
    // The variable outlives its map, so its key may belong to no map by now.
    const auto index = IndexOf(key);
    if (!index) {
        plugin->cvarManager->log("Map Tools: no map has the key '" + key + "' now; " +
                                 cvar.getCVarName() + " changes nothing.");
        return;
    }
    auto& splitter = *selector.mapTools[*index]->autoSplitter;
    if (!cvar.getBoolValue()) {
        splitter.isEnabled = false;
        return;
    }
    // Only the chosen map's splitter may run: enabling one chooses its map.
    if (selector.selectedMap != *index) {
        Choose(*index);
        Set(kChosenMapCvar, key);
    }
    // OnEnable runs only on the step from off to on, before the flag is set; a repeated "1" does
    // not run it again.
    if (!splitter.isEnabled) {
        splitter.OnEnable();
        splitter.isEnabled = true;
    }
}
