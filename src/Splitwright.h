//! The plugin object: owns the components, shows them as tabs and feeds them game events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BaseKordanePlugin.h"
#include "components/GameClock.h"
#include "components/PluginComponent.h"
#include "host/PriWrapper.h"

class PracticeSession;

class Splitwright : public BaseKordanePlugin {
  public:
    Splitwright();
    ~Splitwright() override;

    // Game thread. Creates the components in tab order, registers the drawable and the game
    // hooks, and starts looking for the NetcodePlugin.
    void onLoad() override;
    // Game thread. Destroys the components first to last; the hooks stay registered and find
    // an empty registry.
    void onUnload() override;
    // Passes the word to the NetcodeManager, while there is one.
    void SendNetcodeMessage(std::string message) override;
    // The version line and one tab per component.
    void RenderSettings() override;

    // Registers mirrorName with sourceName's current value and keeps the two variables equal
    // whichever one changes. Comparing the texts first stops the two handlers from setting
    // each other without end.
    void MirrorCvar(const std::string& mirrorName, const std::string& sourceName);

    // Game thread. A relayed run word from another player: drives the local timer.
    void OnNetcodeMessage(const std::string& content, PriWrapper sender);

    // Game thread. The car whose input the game is reporting: set before the report before
    // the input is used and kept through the report after it (which names no car).
    std::uintptr_t ReportingCar() const { return reportingCar; }
    // The match's time, counted in the ticks of the cars' input reports. Any thread.
    const GameClock& Clock() const { return *clock; }
    // For what outlives this object (the library's LiveSplit manager): gone with it.
    std::weak_ptr<const GameClock> ClockReference() const { return clock; }

    // Practice mode, shared by the map tools, their auto splitters and the save states. The
    // first request, from a component that onLoad makes, creates it; onUnload destroys it after
    // the components. Game thread.
    PracticeSession& Practice();

    // Tab title and component, in tab order. Read by the overlay, changed only by onLoad and
    // onUnload, which the host never runs while a frame is drawn.
    std::vector<std::pair<std::string, std::unique_ptr<PluginComponent>>> components;

  private:
    void RegisterEventHooks();
    void FanOut(const std::string& eventName, bool isPost, void* params);

    std::uintptr_t reportingCar = 0;
    std::shared_ptr<GameClock> clock = std::make_shared<GameClock>();
    std::unique_ptr<PracticeSession> practice;
};
