//! A host fixture with the plugin object of this binary loaded into it.
#pragma once

#include "HostFixture.h"
#include "PluginExports.h"
#include "Splitwright.h"

namespace testing_support {

class PluginInHost : public HostFixture {
  protected:
    PluginInHost() { load(); }

    void SetUp() override { ASSERT_EQ(loadError, ""); }

    // Unloads the plugin and loads a new plugin object, as a restart of the game does: only
    // what the host's folder holds carries over.
    void restart() {
        ASSERT_EQ(host->unloadPlugin("splitwright"), "");
        load();
        ASSERT_EQ(loadError, "");
    }

    std::shared_ptr<Splitwright> plugin;
    std::string loadError;

  private:
    void load() {
        plugin = std::make_shared<Splitwright>();
        auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
        entry->_filename = "splitwright";
        entry->_details = &exports;
        loadError = host->loadPluginObject("splitwright", entry, plugin);
    }
};

}  // namespace testing_support
