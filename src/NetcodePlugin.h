//! A plugin that can talk to the other players of the match through the NetcodePlugin.
#pragma once

#include <memory>
#include <string>

#include "host/KordanePlugin.h"

class NetcodeManager;

class NetcodePlugin : public Kordane::Plugin::KordanePlugin {
  public:
    // Empty until onLoad creates it.
    std::shared_ptr<NetcodeManager> netcode;

    // Game thread. Sends a word to the other players' copies of this plugin.
    virtual void SendNetcodeMessage(std::string message) = 0;
};
