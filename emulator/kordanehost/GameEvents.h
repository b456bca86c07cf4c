//! Names of the game functions the simulated game reports to hooks.
#pragma once

namespace emu::events {

// HookRegistry compares names exactly, so one changed character means the hook is not called.
// Host::runCarInput passes this name to both pre and post hooks.
inline constexpr const char* kSetVehicleInput = "Function TAGame.Car_TA.SetVehicleInput";
inline constexpr const char* kSoccarInitGame = "Function TAGame.GameEvent_Soccar_TA.InitGame";
inline constexpr const char* kSoccarDestroyed = "Function TAGame.GameEvent_Soccar_TA.Destroyed";
inline constexpr const char* kPlayerResetTraining =
    "Function TAGame.GameEvent_TA.PlayerResetTraining";
// Host::enterTutorial reports this where enterMap reports kSoccarInitGame; leaving reports the
// matching Destroyed name.
inline constexpr const char* kTutorialPostBeginPlay =
    "Function TAGame.GameInfo_Tutorial_TA.PostBeginPlay";
inline constexpr const char* kTutorialHitGoal =
    "Function GameEvent_Tutorial_Basic_TA.Active.HandleHitGoal";
inline constexpr const char* kTutorialDestroyed = "Function TAGame.GameEvent_Tutorial_TA.Destroyed";
inline constexpr const char* kShowModalObject = "Function TAGame.GFxShell_TA.ShowModalObject";
inline constexpr const char* kBallExplode = "Function TAGame.Ball_TA.Explode";

}  // namespace emu::events
