//! A host fixture with the plugin object of this binary loaded into it.
#pragma once

#include "HostFixture.h"
#include "PluginExports.h"
#include "Splitwright.h"

namespace testing_support {

class PluginInHost : public HostFixture {
  protected:
    PluginInHost() {
        plugin = std::make_shared<Splitwright>();
        auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
        entry->_filename = "splitwright";
        entry->_details = &exports;
        loadError = host->loadPluginObject("splitwright", entry, plugin);
    }

    void SetUp() override { ASSERT_EQ(loadError, ""); }

    std::shared_ptr<Splitwright> plugin;
    std::string loadError;
};

}  // namespace testing_support
