//! The stand-in NetcodePlugin loaded beside the plugin, with what the plugin relays captured.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "Splitwright.h"
#include "kordanehost/Host.h"
#include "netcode-plugin/NetcodeStandIn.h"
#include "netcode/NetcodeManager.h"

namespace testing_support {

// onSent(className, content) hears every message the plugin sends to the other players. Ticks
// until the plugin's next detection attempt has found the NetcodePlugin.
inline void LoadNetcodeStandIn(
    emu::Host& host, Splitwright& plugin,
    std::function<void(const std::string& className, const std::string& content)> onSent) {
    auto standIn = std::make_shared<netcode::NetcodeStandIn>(std::move(onSent));
    ASSERT_EQ(host.loadPluginObject("netcodeplugin", netcode::NetcodeStandIn::makeEntry(), standIn),
              "");
    for (int i = 0; i < 240; ++i) {
        host.tick();
    }
    ASSERT_TRUE(plugin.netcode->IsReady());
}

}  // namespace testing_support
