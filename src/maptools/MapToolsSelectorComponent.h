//! The "Map Tools" tab: the catalogue's maps and the maps of map files, the chooser, the
//! global reset and the reload of the map files.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "components/PluginComponentBase.h"
#include "mapfiles/MapDefinition.h"
#include "maptools/MapToolsComponent.h"

class MapToolsSettings;
class MapToolsSelectorComponent : public PluginComponentBase {
  public:
    // Builds the catalogue (each map registers its commands, in catalogue order), reads the
    // map files, then registers speedrun_maptools_global_reset and
    // speedrun_maptools_reload_maps.
    explicit MapToolsSelectorComponent(Splitwright* plugin);
    // Tells practice that no map is chosen any more.
    ~MapToolsSelectorComponent() override;

    // Every map hears every event; only an enabled auto splitter acts on it.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;
    // The chooser, then the chosen map's panel. Choosing a map switches every other map's
    // auto splitter off.
    void Render() override;
    // Only the chosen map draws on the canvas.
    void RenderCanvas(CanvasWrapper& canvas) override;

    // Game thread. Reads the map folder again and logs what it found. A file that fails to
    // parse, or whose key is taken, is left out with a line that says why (a key stays with the map
    // that holds it); a map it had given before stays as it was. An unchanged file keeps its map,
    // and a map whose splitter is enabled is never replaced nor removed while it runs, even when no
    // file gives it now.
    void ReloadMapFiles();

    // The catalogue first, then the maps of files in the order of their file names. Changed
    // only on the game thread, under mapsMutex, which the overlay holds while it draws.
    std::vector<std::unique_ptr<MapToolsComponent>> mapTools;
    std::vector<std::string> mapTitles;
    // The filter also finds a map by the key of its commands.
    std::vector<std::string> mapKeys;
    // Written by the overlay and, under mapsMutex, by the game thread (a reload, a setting).
    std::atomic<int32_t> selectedMap{0};

    // Game thread: the map at index becomes the chosen one.
    void SetChosen(int32_t index);

  private:
    void Log(const std::string& line) const;
    // speedrun_maptools_where: the local car's place, and the map-file lines that need it.
    void PrintCarPlace() const;
    // A command the map's key would make that meets one of the plugin's own commands or a
    // console variable, with what it meets; empty when there is none. (Keys of maps never meet
    // each other's commands: a key is followed by "_reset", "_splits" or "_cp" and digits.)
    std::string TakenCommand(const mapfile::MapDefinition& map) const;
    // The last reload's messages about files left out or kept; under mapsMutex.
    void RenderReloadProblems();
    // The host keeps a command after the map that registered it is gone: each command of a
    // retired map that no listed map gives now says why it does nothing.
    void SayWhyGoneCommandsDoNothing(
        const std::vector<std::unique_ptr<MapToolsComponent>>& retired);

    size_t catalogueSize = 0;
    mutable std::mutex mapsMutex;
    std::vector<std::string> reloadProblems;
    // The chosen map and the maps' switches as the host's saved settings.
    std::unique_ptr<MapToolsSettings> settings;
    Lifetime lifetime;
};
