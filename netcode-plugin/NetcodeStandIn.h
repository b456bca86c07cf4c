//! The stand-in NetcodePlugin: carries text between the players of a match.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "host/KordanePlugin.h"
#include "host/LoadedPlugin.h"

namespace netcode {

// A plugin of the host with the class name "NetcodePlugin". Setting NETCODE_Message_Out to
// "[class]content" hands class and content to `send` (the link to the other players, if
// any); `deliver` shows an incoming message as "[class][sender handle]content" in
// NETCODE_Message_In.
class NetcodeStandIn : public Kordane::Plugin::KordanePlugin {
  public:
    static constexpr const char* kClassName = "NetcodePlugin";
    static constexpr int kPackageId = 166;

    using Sender = std::function<void(const std::string& className, const std::string& content)>;

    explicit NetcodeStandIn(Sender send);

    void onLoad() override;
    void onUnload() override;

    // Game thread: shows an incoming message in NETCODE_Message_In.
    void deliver(const std::string& className, std::uintptr_t senderHandle,
                 const std::string& content);

    // The host's plugin-list entry for the stand-in.
    static std::shared_ptr<Kordane::Plugin::LoadedPlugin> makeEntry();

  private:
    Sender send_;
};

}  // namespace netcode
