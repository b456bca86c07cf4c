//! The do-nothing component every feature derives from, holding the plugin object.
#pragma once

#include "PluginComponent.h"

class Splitwright;

class PluginComponentBase : public PluginComponent {
  public:
    // The plugin object outlives every component: components are destroyed when it unloads.
    explicit PluginComponentBase(Splitwright* plugin) : plugin(plugin) {}

    void OnEvent(const std::string&, bool, void*) override {}
    void Render() override {}
    void RenderCanvas(CanvasWrapper&) override {}

  protected:
    Splitwright* const plugin;
};
