//! Finds the NetcodePlugin and exchanges class-tagged messages with other players through it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/CVarManagerWrapper.h"
#include "host/GameWrapper.h"
#include "host/PluginExportRecord.h"
#include "host/PriWrapper.h"
#include "netcode/NetcodeMessage.h"

// Game thread only. Owned by the plugin object; scheduled retries and the incoming-message
// handler refer to it through a lifetime token and do nothing once it is gone.
class NetcodeManager {
  public:
    using MessageCallback = std::function<void(const std::string& content, PriWrapper sender)>;

    static constexpr const char* kLogLevelCvar = "NETCODE_Log_Level";
    static constexpr const char* kMessageInCvar = "NETCODE_Message_In";
    static constexpr const char* kMessageOutCvar = "NETCODE_Message_Out";

    // Starts the search for the NetcodePlugin at once.
    NetcodeManager(std::shared_ptr<CVarManagerWrapper> cvarManager,
                   std::shared_ptr<GameWrapper> gameWrapper, PluginExportRecord pluginInfo,
                   MessageCallback messageCallback);
    NetcodeManager(const NetcodeManager&) = delete;
    NetcodeManager& operator=(const NetcodeManager&) = delete;

    // Writes "[" class name "]" content to the outgoing variable; only once ready.
    void SendNewMessage(const std::string& content);
    // The change handler of the incoming variable.
    void ReceiveMessage();
    bool IsReady() const { return isReady; }

  private:
    bool VerifyNetcodeLoaded(const std::string& functionName);
    void NetcodeLoadLoop(bool first);
    void InitializeNetcode();
    // While ready, checks every few seconds that the variables it hooked are still the
    // NetcodePlugin's: unloaded, it is not ready; loaded again, its new variables are hooked.
    void WatchNetcode();
    void NetcodeGone();
    bool NetcodeListedAsLoaded() const;
    void LogParsedMessage(const NetcodeMessage& parsed);
    // "(A: " lines are detection, "(C: " lines message traffic.
    void LogDetection(const std::string& text);
    void LogTraffic(const std::string& text);
    int level() const { return logLevel ? *logLevel : 0; }

    std::shared_ptr<int> logLevel;
    std::shared_ptr<CVarManagerWrapper> cvarManager;
    std::shared_ptr<GameWrapper> gameWrapper;
    PluginExportRecord pluginInfo;
    MessageCallback messageCallback;
    bool isReady = false;
    // The incoming variable whose change handler this manager added.
    std::uintptr_t hookedMessageIn = 0;
    // Set once the watch runs; it runs for the manager's life.
    bool watching = false;
    // Callbacks handed to the host hold a weak reference to this; it dies with the manager.
    std::shared_ptr<NetcodeManager*> lifetime_;
};
