/*
 * Restarts the tutorial with a console command, or starts a section from a table with one car
 * placement and one ball per row. The table's size is also the checkpoint count, so adding a row
 * adds a checkpoint.
 */
#include "TutorialBasicMapToolsComponent.h"

#include <iterator>

#include "Splitwright.h"
#include "autosplitters/TutorialBasicAutoSplitterComponent.h"
#include "maptools/MapActions.h"

namespace {

struct Checkpoint {
    Vector car;
    Rotator rotation;
    float boost;
    Vector ball;
};

constexpr Checkpoint kCheckpoints[] = {
    {{0, -4667, 17}, {-100, 16384, 0}, 0.0f, {0, 0, 93.15f}},
    {{0, -4667, 17}, {-100, 16384, 0}, 0.0f, {0, 0, 244}},
    {{0, 4437, 17}, {-100, 16384, 0}, 0.0f, {0, 4752, 208}},
    {{0, -4667, 17}, {-100, 16384, 0}, 0.333f, {0, 3200, 93.15f}},
    {{0, -4784, 17}, {-100, 0, 0}, 0.0f, {0, 176, 93.15f}},
    {{0, -3207, 17}, {-100, 16384, 0}, 0.0f, {0, 0, 93.15f}},
};

constexpr const char* kRestart = "start Park_P?Game=TAGame.GameInfo_Tutorial_TA?TutorialBasic";

}  // namespace

TutorialBasicMapToolsComponent::TutorialBasicMapToolsComponent(Splitwright* plugin)
    : MapToolsComponent(plugin, std::make_shared<TutorialBasicAutoSplitterComponent>(plugin),
                        "Tutorial Basic", "tutorialbasic",
                        static_cast<int32_t>(std::size(kCheckpoints))) {}

void TutorialBasicMapToolsComponent::ResetMap() {
    plugin->gameWrapper->ExecuteUnrealCommand(kRestart);
}

void TutorialBasicMapToolsComponent::LoadCheckpoint(int checkpoint) {
    // Keeps the index below within the table: 0 and 7 both return here and leave car and ball
    // alone.
    if (checkpoint < 1 || checkpoint > static_cast<int>(std::size(kCheckpoints))) {
        return;
    }
    // Checkpoint 4 reads row 3, which puts the car at y -4667 with boost 0.333 and the ball at y
    // 3200.
    const Checkpoint& at = kCheckpoints[checkpoint - 1];
    actions->SetCarState(at.car, at.rotation, {}, {}, at.boost);
    actions->DestroyBalls();
    actions->SpawnBall(at.ball);
}
