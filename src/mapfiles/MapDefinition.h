//! A map described by a map file: its splitter's rules and its map tools, as plain values.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "autosplitters/OrientedBox.h"
#include "host/Rotator.h"
#include "host/Vector.h"

namespace mapfile {

enum class ValueType { Bool, Int, Float, String };

// A kismet value of one of the four kinds a file can read or write.
using Value = std::variant<bool, int32_t, float, std::string>;

// The game events a rule or a write can wait for.
enum class GameEvent { Goal, Popup, BallExplodes, ResetShot, LeaveMatch, MatchStarts };

// factor * segment + offset: a value that follows the running segment.
struct SegmentValue {
    int32_t factor = 0;
    int32_t offset = 0;

    int64_t At(int32_t segment) const { return static_cast<int64_t>(factor) * segment + offset; }
};

struct VariableTest {
    enum class Kind {
        Becomes,        // current == value, old != value
        Changes,        // current != old
        ChangesFromTo,  // old == from, current == value
        RisesPast,      // old < value <= current
        FallsPast,      // old > value >= current
        StepsUp,        // current == old + 1 (and == target when hasTarget)
        Course,         // the level course of `last` levels (see LevelStepEndsSegment)
    };
    Kind kind = Kind::Changes;
    Value value;
    Value from;
    bool hasTarget = false;
    SegmentValue target;
    int32_t last = 0;
    // Course only: any step up ends the segment, not only the step to segment + 1.
    bool anyStep = false;
};

struct VariableCondition {
    ValueType type = ValueType::Int;
    std::string name;
    VariableTest test;
};

struct BoxCondition {
    // Any car of the match (as its server sees it), or only the local one.
    bool anyCar = false;
    OrientedBox box{{}, {}, {}};
};

struct EventCondition {
    GameEvent event = GameEvent::Goal;
};

using Condition = std::variant<VariableCondition, BoxCondition, EventCondition>;

enum class Decision { Start, Split, Reset };

struct Rule {
    Decision decision = Decision::Split;
    // The segments in which the rule holds, both ends included.
    int32_t firstSegment = 0;
    int32_t lastSegment = std::numeric_limits<int32_t>::max();
    Condition when;
    int line = 0;
};

struct VariableWrite {
    ValueType type = ValueType::Int;
    std::string name;
    Value value;
};

struct ReloadMap {};
struct ResetPlayers {};
struct ClearBalls {};
struct PlaceCar {
    Vector location;
    Rotator rotation;
    // 0 to 1.
    float boost = 0.0f;
};
struct SpawnBall {
    Vector location;
};

using Action =
    std::variant<ReloadMap, ResetPlayers, ClearBalls, PlaceCar, SpawnBall, VariableWrite>;

struct EventWrite {
    GameEvent event = GameEvent::ResetShot;
    VariableWrite write;
};

struct MapDefinition {
    std::string title;
    std::string key;
    // The file's line that gives the key, for the message about a file that gives it again.
    int32_t keyLine = 0;
    int32_t splits = 0;
    bool relay = false;
    std::string startText;
    std::string splitText;
    std::string resetText;
    // The name of segment N is segmentNames[N - 1]; an empty or missing entry is unnamed.
    std::vector<std::string> segmentNames;
    std::vector<Rule> rules;
    // Made while the splitter is enabled, when the event happens, before any rule is tested.
    std::vector<EventWrite> eventWrites;
    std::vector<Action> resetActions;
    // Checkpoint N is checkpoints[N - 1].
    std::vector<std::vector<Action>> checkpoints;
    // The segment checkpoint N begins is checkpointSegments[N - 1] where that is given and not
    // 0 (`checkpoint N segment S`), else N.
    std::vector<int32_t> checkpointSegments;
};

}  // namespace mapfile
