#include "MinigolfAutoSplitterComponent.h"

#include "GameEventNames.h"
#include "Splitwright.h"

namespace {

constexpr int32_t kHoles = 9;

}  // namespace

void MinigolfAutoSplitterComponent::OnEnable() {
    mapStarted = false;
}

void MinigolfAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost, void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kSoccarInitGame) {
        mapStarted = true;
    } else if (eventName == events::kSoccarDestroyed) {
        mapStarted = false;
        Reset(false);
    } else if (eventName == events::kBallExplode) {
        if (segment >= 1 && segment <= kHoles) {
            Split(false);
        }
    } else if (eventName == events::kSetVehicleInput && segment == 0 && mapStarted) {
        CarWrapper car = plugin->gameWrapper->GetLocalCar();
        if (!car.IsNull() && car.GetVelocity().magnitude() != 0.0f) {
            Start(false);
        }
    }
}

std::string MinigolfAutoSplitterComponent::GetStartDescription() {
    return "The timer will start when the map loads.";
}

std::string MinigolfAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split after a goal is scored (9 splits in total).";
}

std::string MinigolfAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset after leaving the match.";
}

int32_t MinigolfAutoSplitterComponent::GetSplitCount() const {
    return kHoles;
}

std::string MinigolfAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "the car first moves after the map loads";
    }
    return "the ball explodes in hole " + std::to_string(segment);
}
