/*
 * Restarts the tutorial with a console command, or sets up a section from a table holding the
 * car's place, its boost and up to five balls. Loading finds the row by its number, places the car
 * and then replaces the balls. A number without a row, such as 1 or 2, changes nothing.
 */
#include "TutorialAdvancedMapToolsComponent.h"

#include <array>
#include <iterator>

#include "Splitwright.h"
#include "autosplitters/TutorialAdvancedAutoSplitterComponent.h"
#include "maptools/MapActions.h"

namespace {

struct Checkpoint {
    int number;
    Vector car;
    float boost;
    // Only this many entries of balls are spawned; section 3 uses one of the five slots.
    int ballCount;
    std::array<Vector, 5> balls;  // in spawn order
};

constexpr Rotator kFacing{-100, 16384, 0};
constexpr int kCheckpointCount = 5;
constexpr Checkpoint kCheckpoints[] = {
    {3, {0, -2511.89f, 17.01f}, 0.0f, 1, {{{0, 4224, 93.15f}}}},
    {4,
     {0, -4859, 17.01f},
     0.0f,
     5,
     {{{2048, 960, 416},
       {1024, 3008, 512},
       {0, -1600, 416},
       {-1024, 1472, 512},
       {-2048, -64, 416}}}},
    {5,
     {0, -4859, 17.01f},
     1.0f,
     3,
     {{{2559.99f, -3167.99f, 864}, {1919.99f, 2720.01f, 736}, {-2432.01f, 2720.01f, 608}}}},
};

constexpr const char* kRestart = "start Park_P?Game=TAGame.GameInfo_Tutorial_TA?TutorialAdvanced";

}  // namespace

TutorialAdvancedMapToolsComponent::TutorialAdvancedMapToolsComponent(Splitwright* plugin)
    : MapToolsComponent(plugin, std::make_shared<TutorialAdvancedAutoSplitterComponent>(plugin),
                        "Tutorial Advanced", "tutorialadvanced", kCheckpointCount) {}

void TutorialAdvancedMapToolsComponent::ResetMap() {
    plugin->gameWrapper->ExecuteUnrealCommand(kRestart);
}

void TutorialAdvancedMapToolsComponent::LoadCheckpoint(int checkpoint) {
    for (const auto& at : kCheckpoints) {
        if (at.number != checkpoint) {
            continue;
        }
        actions->SetCarState(at.car, kFacing, {}, {}, at.boost);
        // The old balls go before the new ones are spawned, so loading a section repeatedly does
        // not pile them up.
        actions->DestroyBalls();
        for (int i = 0; i < at.ballCount; ++i) {
            actions->SpawnBall(at.balls[i]);
        }
    }
}
