#include "MapToolsSelectorComponent.h"

#include <imgui.h>

#include "Splitwright.h"
#include "components/PanelHelpers.h"
#include "maptools/MapCatalogue.h"
#include "maptools/SearchableCombo.h"

MapToolsSelectorComponent::MapToolsSelectorComponent(Splitwright* plugin)
    : PluginComponentBase(plugin) {
    for (const auto& create : kMapCatalogue) {
        mapTools.push_back(create(plugin));
    }
    for (const auto& map : mapTools) {
        mapTitles.push_back(map->title);
        mapKeys.push_back(map->key);
    }
    plugin->cvarManager->registerNotifier(
        "speedrun_maptools_global_reset", lifetime.guard([this](std::vector<std::string>) {
            const int32_t chosen = selectedMap;
            if (chosen >= 0 && chosen < static_cast<int32_t>(mapTools.size())) {
                this->plugin->cvarManager->executeCommand(
                    "speedrun_maptools_" + mapTools[chosen]->key + "_reset", true);
            }
        }),
        "", 32);
}

void MapToolsSelectorComponent::OnEvent(const std::string& eventName, bool isPost, void* params) {
    for (auto& map : mapTools) {
        map->OnEvent(eventName, isPost, params);
    }
}

void MapToolsSelectorComponent::RenderCanvas(CanvasWrapper& canvas) {
    const int32_t chosen = selectedMap;
    if (chosen >= 0 && chosen < static_cast<int32_t>(mapTools.size())) {
        mapTools[chosen]->RenderCanvas(canvas);
    }
}

void MapToolsSelectorComponent::Render() {
    ImGui::Text("Choose a map:");
    ImGui::Spacing();
    int chosen = selectedMap;
    if (SearchableCombo("map", &chosen, mapTitles, "", "", -1, mapKeys)) {
        selectedMap = chosen;
        for (int i = 0; i < static_cast<int>(mapTools.size()); ++i) {
            if (i != chosen && mapTools[i]->autoSplitter) {
                mapTools[i]->autoSplitter->isEnabled = false;
            }
        }
    } else {
        selectedMap = chosen;
    }
    SectionSeparator();
    if (chosen >= 0 && chosen < static_cast<int>(mapTools.size())) {
        mapTools[chosen]->Render();
    }
}
