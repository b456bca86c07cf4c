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
    // How often a lost connection is tried again, in game seconds.
    static constexpr float kRetrySeconds = 3.0f;

    // Registers the ten console commands and the three saved settings (server host, port,
    // keep connected), and starts the retry loop of a connection that should be kept.
    explicit LiveSplitComponent(Splitwright* plugin);

    // Every car's input report gives the manager its turn to send the run's game time.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;

    // The connection state, the status message, the controls of the current state and the
    // settings; every press is handed to the game thread.
    void Render() override;

  private:
    void RegisterSettings();
    void ScheduleRetry();
    void RenderSettings();

    LiveSplitManager* manager;
    // The settings as the host holds them, for the overlay to show: written on the game
    // thread by the variables' handlers.
    mutable std::mutex settingsMutex;
    std::string shownHost;
    std::string shownPort;
    bool shownKeepConnected = true;
    bool shownSendGameTime = true;
    // What the runner is typing, overlay thread only; it shows the setting while the field is
    // not being edited.
    std::array<char, 256> hostField{};
    std::array<char, 8> portField{};
    Lifetime lifetime;
};
