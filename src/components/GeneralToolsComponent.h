//! The "General Tools" tab: a live editor of car and ball, and the boost, air-roll, gravity
//! and game-speed mutators.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "components/GameState.h"
#include "components/Lifetime.h"
#include "components/PluginComponentBase.h"
#include "components/RecentlyDrawn.h"

// OnEvent, the variables' handlers and the queued actions run on the game thread; Render in
// the overlay. liveState is guarded by stateMutex; the modes are atomic. The tab never changes
// the game or a mode itself: every change is a variable write handed to the game thread.
class GeneralToolsComponent : public PluginComponentBase {
  public:
    static constexpr const char* kBoostCvar = "speedrun_mutator_car_boost";
    static constexpr const char* kAirRollCvar = "speedrun_mutator_car_airroll";
    static constexpr const char* kGravityCvar = "speedrun_mutator_game_gravity";
    static constexpr const char* kGameSpeedCvar = "speedrun_mutator_game_speed";

    // Mirrors the host's gravity and game speed and registers the two mode variables, all
    // saved by the host across runs.
    explicit GeneralToolsComponent(Splitwright* plugin);

    // Before each car's input in free play: captures the live state while the tab is on
    // screen, then applies the boost and air-roll modes to that input. The end of a match or
    // tutorial, or the tab going off screen, makes the captured state stale.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override;
    // The state editors accept edits only while they show the state of the match being played.
    void Render() override;

    GameState liveState;
    // The match liveState was captured in; 0 once that match has ended, or once a report
    // went by without a capture.
    std::uintptr_t liveStateServer = 0;
    std::mutex stateMutex;
    // 0 off, 1 zero boost, 2 unlimited boost.
    std::atomic<int> boostMode{0};
    // 0 off, 1 no air roll, 2 forced left, 3 forced right.
    std::atomic<int> airRollMode{0};

  private:
    void RenderSlider(const char* node, const char* cvar, float min, float max,
                      const std::pair<const char*, float> (&presets)[3]);
    void RenderModes(const char* node, const char* cvar, int current,
                     std::initializer_list<const char*> labels);
    void SetLater(const char* cvar, float value);
    void SetLater(const char* cvar, int value);
    // Game thread: what OnEvent captures.
    void CaptureLiveState();

    RecentlyDrawn drawn;
    // Game thread: liveStateServer may be set.
    bool liveStateHeld = false;
    Lifetime lifetime;
};
