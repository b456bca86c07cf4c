/*
 * Runs a map file's rules against the game's events. The constructor lays the rules out once: an
 * index by decision and segment, one shared entry for each watched variable, and a reach for each
 * box. OnGameEvent then makes the file's writes, shifts every reading from current to old on an
 * input report, and asks Decides for start, split and reset; Decides goes through the index to
 * Holds, which picks the test for the rule's condition. The descriptions for the live view use
 * only the fixed map, the running segment passed in and the atomic readings, not the watched
 * values.
 */
#include "FileAutoSplitterComponent.h"

#include <algorithm>
#include <limits>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"
#include "mapfiles/ApplyWrite.h"
#include "mapfiles/BoxReach.h"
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

// a < b for the numbers a file can compare; false for other kinds and for no value.
bool NumberLess(const std::optional<mapfile::Value>& a, const std::optional<mapfile::Value>& b) {
    // Values of two different kinds are never compared, so an int against a float is false both
    // ways round.
    if (!a || !b) {
        return false;
    }
    if (std::holds_alternative<int32_t>(*a) && std::holds_alternative<int32_t>(*b)) {
        return Less<int32_t>(*a, *b);
    }
    if (std::holds_alternative<float>(*a) && std::holds_alternative<float>(*b)) {
        return Less<float>(*a, *b);
    }
    return false;
}

KismetVariableType KindOf(mapfile::ValueType type) {
    switch (type) {
        case mapfile::ValueType::Bool:
            return KismetVariableType::Bool;
        case mapfile::ValueType::Int:
            return KismetVariableType::Int;
        case mapfile::ValueType::Float:
            return KismetVariableType::Float;
        case mapfile::ValueType::String:
            return KismetVariableType::String;
    }
    return KismetVariableType::Unknown;
}

// After its last split the run is in segment splits + 1; one segment more stands for any
// further one, where only the rules without an end hold.
int32_t FurthestSegment(const mapfile::MapDefinition& map) {
    // With 3 splits, segment 4 is the run after its last split and 5 stands for all later ones.
    return map.splits + 2;
}

// Indexed by Decision.
std::vector<mapfile::SegmentRuleIndex> IndexesOf(const mapfile::MapDefinition& map) {
    std::vector<mapfile::SegmentRuleIndex> indexes;
    // The order here must stay that of the enum, because Decides casts a Decision to a position in
    // this list.
    for (const auto decision :
         {mapfile::Decision::Start, mapfile::Decision::Split, mapfile::Decision::Reset}) {
        indexes.emplace_back(map.rules, decision, FurthestSegment(map));
    }
    return indexes;
}

// Indexed by KismetVariableType.
constexpr const char* kKindWithArticle[] = {
    "a bool",   "an int",         "a float",  "a vector",
    "a string", "an object list", "an actor", "of an unknown kind",
};

}  // namespace

// The initialisers read this->map because the parameter of the same name has been moved from by
// then; map is declared before rulesOf, so it is already set when the indexes are built.
FileAutoSplitterComponent::FileAutoSplitterComponent(
    Splitwright* plugin, std::shared_ptr<const mapfile::MapDefinition> map,
    std::shared_ptr<mapfile::UnwrittenReport> unwritten)
    : AutoSplitterComponent(plugin),
      map(std::move(map)),
      unwritten(std::move(unwritten)),
      rulesOf(IndexesOf(*this->map)) {
    // Each pass adds one entry to reachOfRule and one to watchedOfRule, so a rule's index in the
    // map serves for both vectors.
    for (const auto& rule : this->map->rules) {
        const auto* box = std::get_if<mapfile::BoxCondition>(&rule.when);
        reachOfRule.push_back(box != nullptr ? mapfile::ReachSquared(box->box) : 0.0f);
        size_t index = 0;
        if (const auto* variable = std::get_if<mapfile::VariableCondition>(&rule.when)) {
            // Name and type together make an entry: rules that read one name as an int and as a
            // float get two, since each entry is readable only as its own kind.
            while (index < watched.size() && (watched[index].name != variable->name ||
                                              watched[index].type != variable->type)) {
                ++index;
            }
            if (index == watched.size()) {
                watched.push_back({variable->type, variable->name, std::nullopt, std::nullopt});
            }
        }
        watchedOfRule.push_back(index);
    }
    // Atomics cannot be moved, so the array is sized once; watched must not grow after this.
    readings = std::make_unique<std::atomic<int32_t>[]>(watched.size());
    for (size_t i = 0; i < watched.size(); ++i) {
        readings[i] = kReadable;
    }
}

// Reads one variable from the store and notes for the live view whether that worked. An absent
// kind never equals the wanted one, so a missing variable and one of another kind both end in the
// first branch with no value.
std::optional<mapfile::Value> FileAutoSplitterComponent::Read(size_t index) const {
    const Watched& value = watched[index];
    const auto kind = kismet->TypeOf(value.name);
    if (kind != KindOf(value.type)) {
        readings[index] = kind ? static_cast<int32_t>(*kind) : kMissing;
        return std::nullopt;
    }
    readings[index] = kReadable;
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
    return std::nullopt;
}

// Gives the first input report something to compare with: it moves these values to old. Without
// them old would be empty and no variable test could hold until the second report.
void FileAutoSplitterComponent::OnEnable() {
    for (size_t i = 0; i < watched.size(); ++i) {
        watched[i].current = Read(i);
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
    // Writes go first, and the variables are not read again on these events. A value changed here
    // is therefore seen at the next input report as a change from the last reading, and can make a
    // rule hold.
    if (event != nullptr) {
        for (const auto& eventWrite : map->eventWrites) {
            if (eventWrite.event != *event) {
                continue;
            }
            // Only a variable that does not exist is reported; the other results are dropped, and
            // Note may also return no line.
            if (mapfile::ApplyWrite(*kismet, eventWrite.write) == WriteResult::NoSuchVariable) {
                if (const auto line = unwritten->Note(eventWrite.write)) {
                    plugin->cvarManager->log(*line);
                }
            }
        }
    }
    if (event != nullptr && *event == GameEvent::LeaveMatch) {
        // The level script goes with the match: what the next one holds is new, not changed
        // (a reload puts every variable back to its first value).
        for (auto& value : watched) {
            // The next input report moves this empty value to old, so variable tests can hold
            // again from the report after it at the earliest.
            value.current.reset();
        }
    }
    // Forgets the places of the last report, so that all box rules of this one share a single
    // fresh reading.
    localCarRead = false;
    carsRead = false;
    if (isInputReport) {
        // Every variable is read, not just those of the running segment. Otherwise a rule whose
        // segment has just begun would compare with a value from long ago.
        for (size_t i = 0; i < watched.size(); ++i) {
            watched[i].old = std::move(watched[i].current);
            watched[i].current = Read(i);
        }
    }
    // The segment is looked at anew for each of the three decisions, so each one is tested in the
    // segment that the step before it has left.
    if (segment == 0 && Decides(mapfile::Decision::Start, isInputReport, event)) {
        Start(map->relay);
    }
    // With 3 splits, only segments 1 to 3 can split; segment 4 is past the last one.
    if (segment >= 1 && segment <= map->splits &&
        Decides(mapfile::Decision::Split, isInputReport, event)) {
        Split(map->relay);
    }
    // There is no segment check here: the range of each reset rule says where it holds.
    if (Decides(mapfile::Decision::Reset, isInputReport, event)) {
        Reset(map->relay);
    }
}

bool FileAutoSplitterComponent::Decides(mapfile::Decision decision, bool isInputReport,
                                        const GameEvent* event) {
    // Segments past the index share its last entry: with 3 splits, segment 9 is looked up as 5.
    return rulesOf[static_cast<size_t>(decision)].Any(
        std::min(segment.load(), FurthestSegment(*map)),
        [&](size_t rule) { return Holds(rule, isInputReport, event); });
}

bool FileAutoSplitterComponent::Holds(size_t ruleIndex, bool isInputReport,
                                      const GameEvent* event) {
    const mapfile::Rule& rule = map->rules[ruleIndex];
    if (const auto* happened = std::get_if<mapfile::EventCondition>(&rule.when)) {
        return event != nullptr && happened->event == *event;
    }
    // Between input reports old and current still show the last change, so testing them on another
    // event would count that change twice.
    if (!isInputReport) {
        return false;
    }
    if (const auto* box = std::get_if<mapfile::BoxCondition>(&rule.when)) {
        return InBox(*box, ruleIndex);
    }
    // The remaining condition kind; std::get throws if the rule holds any other, so a new kind
    // needs its own branch above.
    const auto& variable = std::get<mapfile::VariableCondition>(rule.when);
    return HoldsFor(variable.test, watched[watchedOfRule[ruleIndex]]);
}

bool FileAutoSplitterComponent::InBox(const mapfile::BoxCondition& condition, size_t ruleIndex) {
    const float reach = reachOfRule[ruleIndex];
    const auto inside = [&](const Vector& place) {
        // The cheap distance test runs first and spares Contains for points far away.
        return mapfile::WithinReach(condition.box, reach, place) && condition.box.Contains(place);
    };
    if (!condition.anyCar) {
        const auto& local = LocalCarPlace();
        return local && inside(*local);
    }
    const auto& places = CarPlaces();
    // With no cars in the list this is false, so without a server an any-car box never holds.
    return std::any_of(places.begin(), places.end(), inside);
}

// The flag is kept apart from the value because an empty place is an answer too: there is no local
// car, and the game need not be asked again.
const std::optional<Vector>& FileAutoSplitterComponent::LocalCarPlace() {
    if (!localCarRead) {
        CarWrapper car = plugin->gameWrapper->GetLocalCar();
        localCar = car.IsNull() ? std::nullopt : std::optional(car.GetLocation());
        localCarRead = true;
    }
    return localCar;
}

const std::vector<Vector>& FileAutoSplitterComponent::CarPlaces() {
    if (carsRead) {
        return cars;
    }
    // Set before the server is asked for, so that a missing server is also looked up only once a
    // report.
    carsRead = true;
    cars.clear();
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    if (server.IsNull()) {
        return cars;
    }
    ArrayWrapper<CarWrapper> all = server.GetCars();
    for (int i = 0; !all.IsNull() && i < all.Count(); ++i) {
        CarWrapper car = all.Get(i);
        if (!car.IsNull()) {
            cars.push_back(car.GetLocation());
        }
    }
    return cars;
}

// Compares the last two readings of a variable; without both there is no change to judge, and
// nothing holds.
bool FileAutoSplitterComponent::HoldsFor(const mapfile::VariableTest& test,
                                         const Watched& value) const {
    using Kind = mapfile::VariableTest::Kind;
    // Copied once, so that all comparisons below use the same segment.
    const int32_t now = segment;
    if (!value.old || !value.current) {
        return false;
    }
    switch (test.kind) {
        case Kind::Becomes:
            return *value.current == test.value && *value.old != test.value;
        case Kind::Changes:
            return *value.current != *value.old;
        case Kind::ChangesFromTo:
            return *value.old == test.from && *value.current == test.value;
        case Kind::RisesPast:
            // Reaching the value is enough: for 10, the steps 9 to 10 and 8 to 15 hold, but 10 to
            // 11 does not, as it was already there.
            return NumberLess(value.old, test.value) && !NumberLess(value.current, test.value);
        case Kind::FallsPast:
            // The mirror image: for 10, 11 to 10 holds and 10 to 9 does not.
            return NumberLess(test.value, value.old) && !NumberLess(test.value, value.current);
        case Kind::StepsUp:
        case Kind::Course: {
            // These two kinds need an int variable; std::get throws for any other value.
            const int32_t old = std::get<int32_t>(*value.old);
            const int32_t current = std::get<int32_t>(*value.current);
            // The largest int is ruled out first, because adding 1 to it would overflow.
            const bool steppedUp = old != std::numeric_limits<int32_t>::max() && current == old + 1;
            if (test.kind == Kind::StepsUp) {
                return steppedUp && (!test.hasTarget || current == test.target.At(now));
            }
            // With last = 4, segment 2 ends when the variable steps from 2 to 3, or on any step up
            // by one if anyStep is set. Segment 4 ends when it goes from 4 back to 1.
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
    size_t found = 0;
    for (size_t i = 0; i < map->rules.size(); ++i) {
        const auto& rule = map->rules[i];
        // found is raised only for a rule that passes the tests before it, and also once the limit
        // is reached. With 8 matching rules, six are described and "2 more rules" are counted.
        if (rule.decision == decision && segment >= rule.firstSegment &&
            segment <= rule.lastSegment && found++ < kDescribedRules) {
            text += (text.empty() ? "" : " or ") + mapfile::DescribeCondition(rule.when, segment) +
                    WhyNot(rule, i);
        }
    }
    if (found > kDescribedRules) {
        text += " or " + std::to_string(found - kDescribedRules) + " more rules of the file";
    }
    return text.empty() ? "no rule of the file" : text;
}

std::string FileAutoSplitterComponent::WhyNot(const mapfile::Rule& rule, size_t ruleIndex) const {
    const auto* variable = std::get_if<mapfile::VariableCondition>(&rule.when);
    if (variable == nullptr) {
        return {};
    }
    // Loaded once, since the game thread may store a new reading between the checks below and the
    // text.
    const int32_t reading = readings[watchedOfRule[ruleIndex]];
    if (reading == kReadable) {
        return {};
    }
    if (reading == kMissing) {
        return " (" + variable->name + " does not exist)";
    }
    // Neither marker is left here, so the reading is a kind and can index the table, as in "(x is
    // a float; the rule reads an int)".
    return " (" + variable->name + " is " + kKindWithArticle[reading] + "; the rule reads " +
           kKindWithArticle[static_cast<int>(KindOf(variable->type))] + ")";
}

std::string FileAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    const auto& names = map->segmentNames;
    // Segments count from 1 and the names from 0; an empty name counts as none.
    if (segment >= 1 && static_cast<size_t>(segment) <= names.size() &&
        !names[segment - 1].empty()) {
        return names[segment - 1];
    }
    return UnnamedSegment(segment);
}
