#include "FileAutoSplitterComponent.h"

#include <limits>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "components/KismetVariableManager.h"
#include "mapfiles/ApplyWrite.h"
#include "mapfiles/RuleText.h"

namespace {

using mapfile::GameEvent;

struct HookedEvent {
    const char* name;
    GameEvent event;
};

namespace events = splitwright::events;

// Leaving a tutorial ends its match too.
constexpr HookedEvent kHookedEvents[] = {
    {events::kTutorialHitGoal, GameEvent::Goal},
    {events::kShowModalObject, GameEvent::Popup},
    {events::kBallExplode, GameEvent::BallExplodes},
    {events::kPlayerResetTraining, GameEvent::ResetShot},
    {events::kSoccarDestroyed, GameEvent::LeaveMatch},
    {events::kTutorialDestroyed, GameEvent::LeaveMatch},
    {events::kSoccarInitGame, GameEvent::MatchStarts},
};

template <typename T>
bool Less(const mapfile::Value& a, const mapfile::Value& b) {
    return std::get<T>(a) < std::get<T>(b);
}

// a < b for the numbers a file can compare; false for other kinds.
bool NumberLess(const mapfile::Value& a, const mapfile::Value& b) {
    if (std::holds_alternative<int32_t>(a) && std::holds_alternative<int32_t>(b)) {
        return Less<int32_t>(a, b);
    }
    if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b)) {
        return Less<float>(a, b);
    }
    return false;
}

mapfile::Value ZeroOf(mapfile::ValueType type) {
    switch (type) {
        case mapfile::ValueType::Bool:
            return false;
        case mapfile::ValueType::Int:
            return int32_t{0};
        case mapfile::ValueType::Float:
            return 0.0f;
        case mapfile::ValueType::String:
            return std::string();
    }
    return false;
}

}  // namespace

FileAutoSplitterComponent::FileAutoSplitterComponent(
    Splitwright* plugin, std::shared_ptr<const mapfile::MapDefinition> map)
    : AutoSplitterComponent(plugin), map(std::move(map)) {
    for (const auto& rule : this->map->rules) {
        size_t index = 0;
        if (const auto* variable = std::get_if<mapfile::VariableCondition>(&rule.when)) {
            while (index < watched.size() && (watched[index].name != variable->name ||
                                              watched[index].type != variable->type)) {
                ++index;
            }
            if (index == watched.size()) {
                // As a built-in splitter's watched value: the kind's zero until enabled.
                const mapfile::Value zero = ZeroOf(variable->type);
                watched.push_back({variable->type, variable->name, zero, zero});
            }
        }
        watchedOfRule.push_back(index);
    }
}

mapfile::Value FileAutoSplitterComponent::Read(const Watched& value) const {
    switch (value.type) {
        case mapfile::ValueType::Bool:
            return kismet->GetBool(value.name);
        case mapfile::ValueType::Int:
            return kismet->GetInt(value.name);
        case mapfile::ValueType::Float:
            return kismet->GetFloat(value.name);
        case mapfile::ValueType::String:
            return kismet->GetString(value.name);
    }
    return {};
}

void FileAutoSplitterComponent::OnEnable() {
    for (auto& value : watched) {
        value.current = Read(value);
    }
}

void FileAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost, void*) {
    if (!isPost) {
        return;
    }
    const bool isInputReport = eventName == events::kSetVehicleInput;
    const GameEvent* event = nullptr;
    for (const auto& hooked : kHookedEvents) {
        if (eventName == hooked.name) {
            event = &hooked.event;
        }
    }
    if (!isInputReport && event == nullptr) {
        return;
    }
    if (event != nullptr) {
        for (const auto& eventWrite : map->eventWrites) {
            if (eventWrite.event != *event) {
                continue;
            }
            mapfile::ApplyWrite(*kismet, eventWrite.write);
        }
    }
    if (isInputReport) {
        for (auto& value : watched) {
            value.old = std::move(value.current);
            value.current = Read(value);
        }
    }
    if (segment == 0 && Decides(mapfile::Decision::Start, isInputReport, event)) {
        Start(map->relay);
    }
    if (segment >= 1 && segment <= map->splits &&
        Decides(mapfile::Decision::Split, isInputReport, event)) {
        Split(map->relay);
    }
    if (Decides(mapfile::Decision::Reset, isInputReport, event)) {
        Reset(map->relay);
    }
}

bool FileAutoSplitterComponent::Decides(mapfile::Decision decision, bool isInputReport,
                                        const GameEvent* event) const {
    const int32_t now = segment;
    for (size_t i = 0; i < map->rules.size(); ++i) {
        const auto& rule = map->rules[i];
        if (rule.decision == decision && now >= rule.firstSegment && now <= rule.lastSegment &&
            Holds(rule, i, isInputReport, event)) {
            return true;
        }
    }
    return false;
}

bool FileAutoSplitterComponent::Holds(const mapfile::Rule& rule, size_t ruleIndex,
                                      bool isInputReport, const GameEvent* event) const {
    if (const auto* happened = std::get_if<mapfile::EventCondition>(&rule.when)) {
        return event != nullptr && happened->event == *event;
    }
    if (!isInputReport) {
        return false;
    }
    if (const auto* box = std::get_if<mapfile::BoxCondition>(&rule.when)) {
        if (box->anyCar) {
            return AnyCarIn(*box);
        }
        CarWrapper car = plugin->gameWrapper->GetLocalCar();
        return !car.IsNull() && box->box.Contains(car.GetLocation());
    }
    const auto& variable = std::get<mapfile::VariableCondition>(rule.when);
    return HoldsFor(variable.test, watched[watchedOfRule[ruleIndex]]);
}

bool FileAutoSplitterComponent::AnyCarIn(const mapfile::BoxCondition& condition) const {
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (server.IsNull()) {
        return false;
    }
    ArrayWrapper<CarWrapper> cars = server.GetCars();
    if (cars.IsNull()) {
        return false;
    }
    for (int i = 0; i < cars.Count(); ++i) {
        CarWrapper car = cars.Get(i);
        if (!car.IsNull() && condition.box.Contains(car.GetLocation())) {
            return true;
        }
    }
    return false;
}

bool FileAutoSplitterComponent::HoldsFor(const mapfile::VariableTest& test,
                                         const Watched& value) const {
    using Kind = mapfile::VariableTest::Kind;
    const int32_t now = segment;
    switch (test.kind) {
        case Kind::Becomes:
            return value.current == test.value && value.old != test.value;
        case Kind::Changes:
            return value.current != value.old;
        case Kind::ChangesFromTo:
            return value.old == test.from && value.current == test.value;
        case Kind::RisesPast:
            return NumberLess(value.old, test.value) && !NumberLess(value.current, test.value);
        case Kind::FallsPast:
            return NumberLess(test.value, value.old) && !NumberLess(test.value, value.current);
        case Kind::StepsUp:
        case Kind::Course: {
            const int32_t old = std::get<int32_t>(value.old);
            const int32_t current = std::get<int32_t>(value.current);
            const bool steppedUp = old != std::numeric_limits<int32_t>::max() && current == old + 1;
            if (test.kind == Kind::StepsUp) {
                return steppedUp && (!test.hasTarget || current == test.target.At(now));
            }
            if (now >= 1 && now < test.last) {
                return steppedUp && (test.anyStep || current == now + 1);
            }
            return now == test.last && old == test.last && current == 1;
        }
    }
    return false;
}

std::string FileAutoSplitterComponent::GetStartDescription() {
    return map->startText;
}

std::string FileAutoSplitterComponent::GetSplitDescription() {
    return map->splitText;
}

std::string FileAutoSplitterComponent::GetResetDescription() {
    return map->resetText;
}

int32_t FileAutoSplitterComponent::GetSplitCount() const {
    return map->splits;
}

std::string FileAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    const auto decision = segment == 0 ? mapfile::Decision::Start : mapfile::Decision::Split;
    std::string text;
    for (const auto& rule : map->rules) {
        if (rule.decision == decision && segment >= rule.firstSegment &&
            segment <= rule.lastSegment) {
            text += (text.empty() ? "" : " or ") + mapfile::DescribeCondition(rule.when, segment);
        }
    }
    return text.empty() ? "no rule of the file" : text;
}
