//! The "LiveSplit Controls" tab and the speedrun_livesplit_ console commands.
#pragma once

#include <array>
#include <mutex>
#include <string>

#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"

class LiveSplitManager;

// A LiveSplit Server host name or address as a runner may type it: an empty text, white
// space or a control character is refused.
bool IsValidLiveSplitHost(const std::string& text);
// A TCP port: a whole number from 1 to 65535, digits only.
bool IsValidLiveSplitPort(const std::string& text);

// The character of the "Connecting" spinner at a moment of Dear ImGui's clock: one of
// "|/-\\", advancing every 50 ms.
char SpinnerCharacter(double seconds);

class LiveSplitComponent : public PluginComponentBase {
  public:
    static constexpr const char* kHostCvar = "speedrun_livesplit_host";
    static constexpr const char* kPortCvar = "speedrun_livesplit_port";
    static constexpr const char* kKeepConnectedCvar = "speedrun_livesplit_keep_connected";
    static constexpr const char* kGameTimeCvar = "speedrun_livesplit_gametime";
    // 1 once a connection is up, 0 after the runner's Disconnect: a game closed while LiveSplit
    // was connected connects again at its next load.
    static constexpr const char* kConnectAtLoadCvar = "speedrun_livesplit_connect_at_load";
    // How often a lost connection is tried again, in game seconds.
    static constexpr float kRetrySeconds = 3.0f;

    // Registers the ten console commands and the saved settings (server host, port, keep
    // connected, game time, connect at load), starts the retry loop of a connection that
    // should be kept, and connects on the first tick when the last session ended connected.
    explicit LiveSplitComponent(Splitwright* plugin);
    // A connection still up as the plugin unloads is remembered for the next load.
    ~LiveSplitComponent() override;

    // Every car's input report gives the manager its turn to send the run's game time.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;

    // The connection state, the status message, the controls of the current state and the
    // settings; every press is handed to the game thread.
    void Render() override;

  private:
    void RegisterSettings();
    void ScheduleRetry();
    // Game thread: speedrun_livesplit_connect_at_load becomes 1 when a connection is up, and 0
    // only by the runner's Disconnect (LiveSplit going away as the game closes does not count).
    void RememberConnection();
    void ForgetConnection();
    void Disconnect();
    void RenderSettings();

    LiveSplitManager* manager;
    // The settings as the host holds them, for the overlay to show: written on the game
    // thread by the variables' handlers.
    mutable std::mutex settingsMutex;
    std::string shownHost;
    std::string shownPort;
    bool shownKeepConnected = true;
    bool shownSendGameTime = true;
    // speedrun_livesplit_connect_at_load as the host holds it; game thread.
    bool connectAtLoad = false;
    // What the runner is typing, overlay thread only; it shows the setting while the field is
    // not being edited.
    std::array<char, 256> hostField{};
    std::array<char, 8> portField{};
    Lifetime lifetime;
};
