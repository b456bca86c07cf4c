//! The "Map Tools" tab: the catalogue of twelve maps, its chooser and the global reset.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "components/PluginComponentBase.h"
#include "maptools/MapToolsComponent.h"

class MapToolsSelectorComponent : public PluginComponentBase {
  public:
    // Builds the catalogue (each map registers its commands, in catalogue order), then
    // registers speedrun_maptools_global_reset.
    explicit MapToolsSelectorComponent(Splitwright* plugin);

    // Every map hears every event; only an enabled auto splitter acts on it.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;
    // The chooser, then the chosen map's panel. Choosing a map switches every other map's
    // auto splitter off.
    void Render() override;
    // Only the chosen map draws on the canvas.
    void RenderCanvas(CanvasWrapper& canvas) override;

    std::vector<std::unique_ptr<MapToolsComponent>> mapTools;
    std::vector<std::string> mapTitles;
    // The filter also finds a map by the key of its commands.
    std::vector<std::string> mapKeys;
    // Written by the overlay, read by the game thread's global reset.
    std::atomic<int32_t> selectedMap{0};

  private:
    Lifetime lifetime;
};
