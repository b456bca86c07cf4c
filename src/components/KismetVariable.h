//! One cached kismet (level-script) variable and its kinds.
#pragma once

#include <cstdint>
#include <string>

#include "host/Vector.h"

enum class KismetVariableType : int32_t {
    Bool = 0,
    Int = 1,
    Float = 2,
    Vector = 3,
    String = 4,
    ObjectList = 5,
    Actor = 6,
    Unknown = 7,
};

// A plain value. Only the field of its type carries the variable's value; the others keep
// their defaults.
// What a write into the game's level script came to.
enum class WriteResult {
    Written,
    // Not in a match: no level script to write into.
    NoSequence,
    // The level script has no variable of that name and kind.
    NoSuchVariable,
};

struct KismetVariable {
    std::string name;
    KismetVariableType type = KismetVariableType::Unknown;
    bool boolValue = false;
    int32_t intValue = 0;
    float floatValue = 0.0f;
    Vector vectorValue;
    std::string stringValue;
};
