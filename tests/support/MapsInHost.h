//! The plugin in the stand-in host with direct access to each map's tools and auto splitter.
#pragma once

#include <string>

#include "PluginInHost.h"
#include "autosplitters/AutoSplitterComponent.h"
#include "components/KismetVariableManager.h"
#include "maptools/MapToolsSelectorComponent.h"

namespace testing_support {

class MapsInHost : public PluginInHost {
  protected:
    MapToolsSelectorComponent& selector() {
        for (auto& [title, component] : plugin->components) {
            if (title == "Map Tools") {
                return dynamic_cast<MapToolsSelectorComponent&>(*component);
            }
        }
        throw std::logic_error("no Map Tools tab");
    }
    MapToolsComponent& map(const std::string& key) {
        for (auto& tools : selector().mapTools) {
            if (tools->key == key) {
                return *tools;
            }
        }
        throw std::logic_error("no map " + key);
    }
    // Switches the map's splitter on as its panel's button would, on the game thread.
    template <typename Splitter = AutoSplitterComponent>
    Splitter& enable(const std::string& key) {
        auto& splitter = dynamic_cast<Splitter&>(*map(key).autoSplitter);
        splitter.OnEnable();
        splitter.isEnabled = true;
        return splitter;
    }
    // One tick as a splitter sees it: the store holds the game's current values.
    void tick(AutoSplitterComponent& splitter) {
        splitter.kismet->Refresh();
        splitter.OnEvent("Function TAGame.Car_TA.SetVehicleInput", true, nullptr);
    }
    void report(AutoSplitterComponent& splitter, const std::string& event) {
        splitter.OnEvent(event, true, nullptr);
    }
};

}  // namespace testing_support
