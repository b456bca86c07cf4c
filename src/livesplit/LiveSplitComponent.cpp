/*
 * Ties the LiveSplit manager to the plugin host: console commands and overlay buttons end in calls
 * to the same manager methods, and saved variables supply its settings. Construction registers the
 * commands and settings, hands over the game clock, starts a repeating retry timer and queues the
 * connect carried over from the last session. The overlay does not write the host's variables
 * itself: presses and typed values are queued for the game thread, where the variables' handlers
 * check them and copy them into fields under settingsMutex for later frames to draw. Callbacks
 * that need the component go through lifetime.guard, while those that need only the manager or the
 * console capture that pointer instead.
 */
#include "LiveSplitComponent.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "components/CvarValue.h"
#include "components/PanelHelpers.h"
#include "livesplit/LiveSplitManager.h"

namespace {

using ManagerAction = void (LiveSplitManager::*)();

struct ConsoleCommand {
    const char* name;
    ManagerAction action;
};

// The constructor registers one notifier per row, so a new command needs only a row here, unless
// it must also touch the component's own state as Disconnect does.
constexpr ConsoleCommand kCommands[] = {
    {"speedrun_livesplit_connect", &LiveSplitManager::Connect},
    {"speedrun_livesplit_disconnect", &LiveSplitManager::Disconnect},
    {"speedrun_livesplit_startorsplit", &LiveSplitManager::StartOrSplit},
    {"speedrun_livesplit_start", &LiveSplitManager::StartTimer},
    {"speedrun_livesplit_pause", &LiveSplitManager::Pause},
    {"speedrun_livesplit_resume", &LiveSplitManager::Resume},
    {"speedrun_livesplit_reset", &LiveSplitManager::Reset},
    {"speedrun_livesplit_split", &LiveSplitManager::Split},
    {"speedrun_livesplit_skipsplit", &LiveSplitManager::SkipSplit},
    {"speedrun_livesplit_undosplit", &LiveSplitManager::UndoSplit},
};

constexpr unsigned char kPermission = 32;
// SpinnerCharacter picks a character with a mask of 3, so this must hold exactly four characters.
constexpr char kSpinner[] = "|/-\\";

struct ControlButton {
    const char* label;
    float width;
    float height;
    ManagerAction action;
    // Where a button goes relative to the one drawn before it. NewLine asks for nothing, since
    // Dear ImGui starts a new line by itself.
    enum class Placement { NewLine, SameLine, AfterSpacing, AfterGap } placement;
};

using P = ControlButton::Placement;
// Drawn in this order, and each placement refers to the row above, so moving a row also changes
// the layout: Start, Pause and Resume share a line, then Split, Skip Split and Undo Split, then
// Reset and Disconnect on lines of their own.
constexpr ControlButton kConnectedControls[] = {
    {"Start", 100, 30, &LiveSplitManager::StartTimer, P::NewLine},
    {"Pause", 66, 30, &LiveSplitManager::Pause, P::SameLine},
    {"Resume", 66, 30, &LiveSplitManager::Resume, P::SameLine},
    {"Split", 100, 30, &LiveSplitManager::Split, P::AfterSpacing},
    {"Skip Split", 66, 30, &LiveSplitManager::SkipSplit, P::SameLine},
    {"Undo Split", 66, 30, &LiveSplitManager::UndoSplit, P::SameLine},
    {"Reset", 100, 30, &LiveSplitManager::Reset, P::AfterSpacing},
    {"Disconnect", 100, 20, &LiveSplitManager::Disconnect, P::AfterGap},
};

}  // namespace

bool IsValidLiveSplitHost(const std::string& text) {
    // The limit of 253 bytes also lets an accepted host fit hostField with its terminator. Bytes
    // are compared as unsigned char, so those above 0x7f, as in UTF-8 text, pass instead of
    // counting as negative and falling below the space.
    return !text.empty() && text.size() <= 253 &&
           std::none_of(text.begin(), text.end(),
                        [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '"'; });
}

bool IsValidLiveSplitPort(const std::string& text) {
    // Checking for one to five digits first means std::stoi below can neither throw nor overflow:
    // the largest text it gets is 99999.
    if (text.empty() || text.size() > 5 ||
        !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return false;
    }
    // The range is checked on the number, so "70000" fails here and "00080" passes as 80.
    const int value = std::stoi(text);
    return value >= 1 && value <= 65535;
}

char SpinnerCharacter(double seconds) {
    // At 0.12 s the quotient is 2.4, cut to 2, which gives '-'. At 0.22 s it is 4, and the mask
    // wraps it to 0, which gives '|' again.
    return kSpinner[static_cast<int>(seconds / 0.05) & 3];
}

LiveSplitComponent::LiveSplitComponent(Splitwright* plugin)
    : PluginComponentBase(plugin), manager(&LiveSplitManager::Get(plugin)) {
    for (const auto& command : kCommands) {
        // Disconnect goes through the component, because it must also clear the connect-at-load
        // variable. The other commands need only the manager.
        if (command.action == &LiveSplitManager::Disconnect) {
            plugin->cvarManager->registerNotifier(
                command.name, lifetime.guard([this](std::vector<std::string>) { Disconnect(); }),
                "", kPermission);
            continue;
        }
        plugin->cvarManager->registerNotifier(
            command.name,
            [manager = manager, action = command.action](std::vector<std::string>) {
                (manager->*action)();
            },
            "", kPermission);
    }
    // Comes before the retry timer and the queued connect, because it gives the manager the host
    // and port that both of them use.
    RegisterSettings();
    // The manager keeps only a weak reference, so once the clock is gone it has no current tick
    // and sends no timed updates.
    manager->SetGameClock(plugin->ClockReference());
    ScheduleRetry();
    // The host sets the saved values after the load, the server's among them: connect once
    // they are all there.
    plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) {
        // connectAtLoad is read when this runs, not when it is queued, so a value set after the
        // load counts. A connection already up or under way is left alone.
        if (connectAtLoad && !manager->IsConnected() && !manager->IsConnecting()) {
            this->plugin->cvarManager->log(
                "LiveSplit: it was connected when the game last closed; connecting again.");
            manager->Connect();
        }
    }));
}

LiveSplitComponent::~LiveSplitComponent() {
    // The other calls come with an input report or the retry timer, so a connection made since the
    // last of them is recorded here.
    RememberConnection();
}

// Each change is written to the host's configuration: only a change is set.
void LiveSplitComponent::RememberConnection() {
    // This runs at every input report. The flag is not assigned here but by the variable's
    // handler, after which further calls write nothing.
    if (!connectAtLoad && manager->IsConnected()) {
        plugin->cvarManager->getCvar(kConnectAtLoadCvar).setValue("1");
    }
}

void LiveSplitComponent::ForgetConnection() {
    if (connectAtLoad) {
        plugin->cvarManager->getCvar(kConnectAtLoadCvar).setValue("0");
    }
}

// Both the console command and the overlay button must come here: the manager's Disconnect alone
// would leave the variable at 1, and the next load would connect again.
void LiveSplitComponent::Disconnect() {
    manager->Disconnect();
    ForgetConnection();
}

void LiveSplitComponent::OnEvent(const std::string& eventName, bool isPost, void*) {
    // Only the call before the input is handled counts, so one report does not give the manager
    // two turns.
    if (!isPost && eventName == splitwright::events::kSetVehicleInput) {
        manager->OnGameTick();
        RememberConnection();
    }
}

// The handlers run only on later changes, so the values held at registration are copied to the
// component and the manager by hand.
void LiveSplitComponent::RegisterSettings() {
    auto& console = *plugin->cvarManager;
    auto host = console.registerCvar(kHostCvar, LiveSplitManager::kHost,
                                     "The LiveSplit Server's host name or address");
    auto port =
        console.registerCvar(kPortCvar, LiveSplitManager::kPort, "The LiveSplit Server's TCP port");
    auto keep = console.registerCvar(kKeepConnectedCvar, "1",
                                     "Reconnect by itself when the LiveSplit Server goes away",
                                     true, true, 0.0f, true, 1.0f);
    auto gameTime = console.registerCvar(
        kGameTimeCvar, "1", "Send LiveSplit the run's game time, counted in the game's ticks", true,
        true, 0.0f, true, 1.0f);
    auto connectAtLoadCvar = console.registerCvar(
        kConnectAtLoadCvar, "0",
        "1 once LiveSplit is connected, 0 after Disconnect: a game closed while connected "
        "connects at its next load",
        true, true, 0.0f, true, 1.0f);
    connectAtLoadCvar.addOnValueChanged(
        lifetime.guard([this](std::string oldValue, CVarWrapper cvar) {
            if (AcceptSwitchValue(*plugin->cvarManager, cvar, oldValue, "LiveSplit")) {
                connectAtLoad = cvar.getBoolValue();
            }
        }));
    connectAtLoad = connectAtLoadCvar.getBoolValue();
    // A bad value is put back at once, so neither the manager nor the saved config keeps it.
    auto serverChanged = [this](const char* what, bool (*valid)(const std::string&),
                                const char* fallback) {
        // The parameters are captured by value because the handler outlives this call. The text
        // pointers stay valid since they point to constants.
        return lifetime.guard([this, what, valid, fallback](std::string oldValue,
                                                            CVarWrapper cvar) {
            // With port "80" set, entering "0" logs: LiveSplit: "0" is not a valid port (a whole
            // number from 1 to 65535); keeping "80".
            const auto refusal = [what](const std::string& refused, const std::string& kept) {
                return "LiveSplit: \"" + refused + "\" is not a valid " + what + "; keeping \"" +
                       kept + "\".";
            };
            if (!AcceptCvarValue(*plugin->cvarManager, cvar, oldValue, valid, fallback, refusal)) {
                return;
            }
            // Both variables are read whichever one changed, because the manager takes host and
            // port as a pair.
            auto hostNow = plugin->cvarManager->getCvar(kHostCvar).getStringValue();
            auto portNow = plugin->cvarManager->getCvar(kPortCvar).getStringValue();
            {
                // The lock covers just the copies, so the overlay never waits on the host or the
                // manager here.
                std::lock_guard lock(settingsMutex);
                shownHost = hostNow;
                shownPort = portNow;
            }
            // This only stores the pair: an open connection stays as it is, and the next connect
            // or retry uses the new values.
            manager->SetServer(hostNow, portNow);
        });
    };
    host.addOnValueChanged(
        serverChanged("host name", &IsValidLiveSplitHost, LiveSplitManager::kHost));
    port.addOnValueChanged(serverChanged("port (a whole number from 1 to 65535)",
                                         &IsValidLiveSplitPort, LiveSplitManager::kPort));
    keep.addOnValueChanged(lifetime.guard([this](std::string oldValue, CVarWrapper cvar) {
        if (!AcceptSwitchValue(*plugin->cvarManager, cvar, oldValue, "LiveSplit")) {
            return;
        }
        const bool on = cvar.getBoolValue();
        {
            std::lock_guard lock(settingsMutex);
            shownKeepConnected = on;
        }
        manager->SetKeepConnected(on);
    }));
    gameTime.addOnValueChanged(lifetime.guard([this](std::string oldValue, CVarWrapper cvar) {
        if (!AcceptSwitchValue(*plugin->cvarManager, cvar, oldValue, "LiveSplit")) {
            return;
        }
        const bool on = cvar.getBoolValue();
        {
            std::lock_guard lock(settingsMutex);
            shownSendGameTime = on;
        }
        // Called outside the lock because it may send: during a run with LiveSplit connected,
        // switching off lets LiveSplit's game time run on, and switching on sends the current
        // time.
        manager->SetSendGameTime(on);
    }));
    // Held to the end of the function. The handlers lock this same non-recursive mutex, so setting
    // one of their variables below here would deadlock if its handler ran at once.
    std::lock_guard lock(settingsMutex);
    shownSendGameTime = gameTime.getBoolValue();
    manager->SetSendGameTime(shownSendGameTime);
    shownHost = host.getStringValue();
    shownPort = port.getStringValue();
    shownKeepConnected = keep.getBoolValue();
    manager->SetServer(shownHost, shownPort);
    manager->SetKeepConnected(shownKeepConnected);
}

void LiveSplitComponent::ScheduleRetry() {
    plugin->gameWrapper->SetTimeout(lifetime.guard([this](GameWrapper*) {
        // Does nothing unless reconnecting is on, a connection is still wanted, and none is up or
        // being made.
        manager->KeepConnected();
        // Also outside a match, where no car reports its input.
        RememberConnection();
        // A timeout fires once, so each run arms the next. Without this call the retries would
        // stop after the first.
        ScheduleRetry();
    }),
                                    kRetrySeconds);
}

void LiveSplitComponent::RenderSettings() {
    std::string host;
    std::string port;
    bool keepConnected = true;
    bool sendGameTime = true;
    {
        // Copies the settings out so that the widgets are drawn without holding the lock.
        std::lock_guard lock(settingsMutex);
        host = shownHost;
        port = shownPort;
        keepConnected = shownKeepConnected;
        sendGameTime = shownSendGameTime;
    }
    ImGui::Text("LiveSplit Server (used at the next connect):");
    // Typed values go to the host's variables on the game thread, which checks them.
    auto set = [this](const char* name, std::string value) {
        // Holds its own copy of the text, since the field may be edited before the game thread
        // gets to it, and does not depend on the component.
        plugin->gameWrapper->Execute([console = plugin->cvarManager, name, value](GameWrapper*) {
            console->getCvar(name).setValue(value);
        });
    };
    ImGui::SetNextItemWidth(200);
    if (ImGui::InputText("Host", hostField.data(), hostField.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
        set(kHostCvar, hostField.data());
    }
    // Refills the field once it is not being edited, so text left without Enter, or a refused
    // value, gives way to the setting in force.
    if (!ImGui::IsItemActive() && host != hostField.data()) {
        std::snprintf(hostField.data(), hostField.size(), "%s", host.c_str());
    }
    ImGui::SetNextItemWidth(80);
    // The decimal filter still lets through signs and points, so the variable's handler has to
    // check the text as well.
    if (ImGui::InputText("Port", portField.data(), portField.size(),
                         ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CharsDecimal)) {
        set(kPortCvar, portField.data());
    }
    if (!ImGui::IsItemActive() && port != portField.data()) {
        std::snprintf(portField.data(), portField.size(), "%s", port.c_str());
    }
    // The checkbox flips a local copy. The new state shows in later frames, once the variable's
    // handler has accepted it.
    bool keep = keepConnected;
    if (ImGui::Checkbox("Reconnect Automatically", &keep)) {
        set(kKeepConnectedCvar, keep ? "1" : "0");
    }
    bool gameTime = sendGameTime;
    if (ImGui::Checkbox("Send Game Time", &gameTime)) {
        set(kGameTimeCvar, gameTime ? "1" : "0");
    }
    ImGui::TextWrapped(
        "Game time counts the game's own ticks: loads and hitches do not count. Compare "
        "against Game Time in LiveSplit to time runs by it.");
    if (const std::string note = manager->GetGameTimeNote(); !note.empty()) {
        WrappedColoredText(ImVec4(1, 1, 0, 1), note.c_str());
    }
}

void LiveSplitComponent::Render() {
    // Both states are read once per frame, so the status line and the controls below agree even if
    // the connection changes while drawing.
    const bool connected = manager->IsConnected();
    const bool connecting = manager->IsConnecting();

    ImGui::BulletText("Connection Status: ");
    ImGui::SameLine();
    if (connected) {
        ImGui::TextColored(ImVec4(0, 1, 0, 1), "Connected");
    } else if (connecting) {
        ImGui::TextColored(ImVec4(1, 1, 0, 1), "Connecting %c", SpinnerCharacter(ImGui::GetTime()));
    } else {
        ImGui::TextColored(ImVec4(1, 0, 0, 1), "Not Connected");
    }
    ImGui::Bullet();
    // The message is passed as an argument, not as the format, so a percent sign in it is shown as
    // it is.
    ImGui::TextWrapped("Status Message: %s", manager->GetStatusMessage().c_str());
    VerticalGap();
    ImGui::Text("Remote Controls:");
    ImGui::Spacing();

    // The manager lives as long as the library, so deferred presses may hold it directly.
    auto defer = [this](ManagerAction action) {
        // Clearing the connect-at-load variable is the component's work, so this press needs the
        // component and its guard.
        if (action == &LiveSplitManager::Disconnect) {
            plugin->gameWrapper->Execute(lifetime.guard([this](GameWrapper*) { Disconnect(); }));
            return;
        }
        plugin->gameWrapper->Execute(
            [manager = manager, action](GameWrapper*) { (manager->*action)(); });
    };

    if (!connected) {
        // Begin and End get the same constant, so the pair stays balanced whatever happens to the
        // connection in between.
        BeginDisabled(connecting);
        if (ImGui::Button(connecting ? "Connecting..." : "Connect", ImVec2(100, 30))) {
            defer(&LiveSplitManager::Connect);
        }
        EndDisabled(connecting);
        VerticalGap();
        RenderSettings();
        return;
    }
    for (const auto& button : kConnectedControls) {
        switch (button.placement) {
            case P::NewLine:
                break;
            case P::SameLine:
                // Has to come before the button it places, as it acts on the next item drawn.
                ImGui::SameLine();
                break;
            case P::AfterSpacing:
                ImGui::Spacing();
                break;
            case P::AfterGap:
                VerticalGap();
                break;
        }
        if (ImGui::Button(button.label,
                          ButtonSize(button.label, ImVec2(button.width, button.height)))) {
            defer(button.action);
        }
    }
    VerticalGap();
    RenderSettings();
}
