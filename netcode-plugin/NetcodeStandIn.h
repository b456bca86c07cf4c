//! The stand-in NetcodePlugin: carries text between the players of a match.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/KordanePlugin.h"
#include "host/LoadedPlugin.h"

namespace netcode {

// A plugin of the host with the class name "NetcodePlugin". Setting NETCODE_Message_Out
// hands "[" ... text to `send` (the link to the other players, if any); `deliver` is how
// the link hands an incoming message back, already in the form "[class][sender]content".
class NetcodeStandIn : public Kordane::Plugin::KordanePlugin {
  public:
    static constexpr const char* kClassName = "NetcodePlugin";
    static constexpr int kPackageId = 166;

    using Sender = std::function<void(const std::string& message)>;

    explicit NetcodeStandIn(Sender send);

    void onLoad() override;
    void onUnload() override;

    // Game thread: shows an incoming message in NETCODE_Message_In.
    void deliver(const std::string& message);

    // The host's plugin-list entry for the stand-in.
    static std::shared_ptr<Kordane::Plugin::LoadedPlugin> makeEntry();

  private:
    Sender send_;
};

}  // namespace netcode
