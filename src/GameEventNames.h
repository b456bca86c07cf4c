//! The game functions the plugin hooks, in the order it registers them.
#pragma once

namespace splitwright::events {

inline constexpr const char* kSetVehicleInput = "Function TAGame.Car_TA.SetVehicleInput";
inline constexpr const char* kSoccarInitGame = "Function TAGame.GameEvent_Soccar_TA.InitGame";
inline constexpr const char* kSoccarDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
inline constexpr const char* kPlayerResetTraining =
    "Function TAGame.GameEvent_TA.PlayerResetTraining";
inline constexpr const char* kTutorialPostBeginPlay =
    "Function TAGame.GameInfo_Tutorial_TA.PostBeginPlay";
// The game names this one without its package.
inline constexpr const char* kTutorialHitGoal =
    "Function GameEvent_Tutorial_Basic_TA.Active.HandleHitGoal";
inline constexpr const char* kTutorialDestroyed = "Function TAGame.GameEvent_Tutorial_TA.Destroyed";
inline constexpr const char* kShowModalObject = "Function TAGame.GFxShell_TA.ShowModalObject";
inline constexpr const char* kBallExplode = "Function TAGame.Ball_TA.Explode";

// Hooked after the call, in registration order; SetVehicleInput is also hooked before it.
inline constexpr const char* kPostHooks[] = {
    kSetVehicleInput,     kSoccarInitGame,        kSoccarDestroyed,
    kPlayerResetTraining, kTutorialPostBeginPlay, kTutorialHitGoal,
    kTutorialDestroyed,   kShowModalObject,       kBallExplode,
};

}  // namespace splitwright::events
