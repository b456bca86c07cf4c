/*
 * Converts Kismet variables to and from console text, and compares a variable with a text. The
 * variable's type selects which of its value members is used. Comparison goes through the same
 * parsing as assignment, so a text that could not be assigned never compares equal. Object lists
 * and actors have no text form here and accept only an empty text.
 */
#include "KismetText.h"

#include <cmath>
#include <sstream>

#include "NumberParse.h"

namespace emu {
namespace {

// Largest difference at which two floats still count as equal, so that a value written in decimal
// can match the stored one.
constexpr float kTolerance = 0.0001f;

struct TypeWord {
    KismetType type;
    const char* word;
};

// Serves both directions, word to type and type to word; a type without a row here cannot be
// parsed and prints as "?".
constexpr TypeWord kTypeWords[] = {
    {KismetType::Bool, "bool"},     {KismetType::Int, "int"},
    {KismetType::Float, "float"},   {KismetType::Vector, "vector"},
    {KismetType::String, "string"}, {KismetType::ObjectList, "objectlist"},
    {KismetType::Actor, "actor"},
};

// Accepts exactly these four spellings; "True" or "2" gives no value.
std::optional<bool> parseBool(const std::string& text) {
    if (text == "true" || text == "1") {
        return true;
    }
    if (text == "false" || text == "0") {
        return false;
    }
    return std::nullopt;
}

std::optional<Vector> parseVector(const std::string& text) {
    std::istringstream in(text);
    std::string x, y, z, extra;
    // Needs exactly three words: "1 2" fails on the third read, and "1 2 3 4" is refused because a
    // fourth word can be read.
    if (!(in >> x >> y >> z) || (in >> extra)) {
        return std::nullopt;
    }
    // The words are split as text first and parsed afterwards, so "1 2 x" gets this far and fails
    // here.
    auto fx = parseFloat(x), fy = parseFloat(y), fz = parseFloat(z);
    if (!fx || !fy || !fz) {
        return std::nullopt;
    }
    return Vector{*fx, *fy, *fz};
}

}  // namespace

std::optional<KismetType> parseKismetType(const std::string& word) {
    for (const auto& entry : kTypeWords) {
        if (word == entry.word) {
            return entry.type;
        }
    }
    return std::nullopt;
}

const char* kismetTypeWord(KismetType type) {
    for (const auto& entry : kTypeWords) {
        if (entry.type == type) {
            return entry.word;
        }
    }
    return "?";
}

// Works on its own copy of the variable and returns it with the one member for its type replaced.
// The caller's variable is untouched, so a text that does not parse changes nothing.
std::optional<KismetVariable> withKismetValue(KismetVariable variable, const std::string& text) {
    switch (variable.type) {
        case KismetType::Bool: {
            auto value = parseBool(text);
            if (!value) {
                return std::nullopt;
            }
            variable.boolValue = *value;
            return variable;
        }
        case KismetType::Int: {
            auto value = parseInt(text);
            if (!value) {
                return std::nullopt;
            }
            variable.intValue = *value;
            return variable;
        }
        case KismetType::Float: {
            auto value = parseFloat(text);
            if (!value) {
                return std::nullopt;
            }
            variable.floatValue = *value;
            return variable;
        }
        case KismetType::Vector: {
            auto value = parseVector(text);
            if (!value) {
                return std::nullopt;
            }
            variable.vectorValue = *value;
            return variable;
        }
        case KismetType::String:
            // Taken as it stands, quotes included. As kismetValueText puts quotes around strings,
            // its output fed back here would store them as part of the value.
            variable.stringValue = text;
            return variable;
        case KismetType::ObjectList:
        case KismetType::Actor:
            // Nothing can be assigned to these types: an empty text returns the variable
            // unchanged, and any other text is refused.
            return text.empty() ? std::optional(variable) : std::nullopt;
    }
    return std::nullopt;
}

std::string kismetValueText(const KismetVariable& variable) {
    switch (variable.type) {
        case KismetType::Bool:
            return variable.boolValue ? "true" : "false";
        case KismetType::Int:
            return std::to_string(variable.intValue);
        case KismetType::Float:
            return formatFloat(variable.floatValue);
        case KismetType::Vector:
            return formatFloat(variable.vectorValue.X) + " " + formatFloat(variable.vectorValue.Y) +
                   " " + formatFloat(variable.vectorValue.Z);
        case KismetType::String:
            return "\"" + variable.stringValue + "\"";
        case KismetType::ObjectList:
        case KismetType::Actor:
            return "-";
    }
    return "?";
}

// Parses the text into a copy of the variable, then compares only the member that its type uses.
bool kismetValueEquals(const KismetVariable& variable, const std::string& text) {
    auto expected = withKismetValue(variable, text);
    if (!expected) {
        return false;
    }
    switch (variable.type) {
        case KismetType::Bool:
            return expected->boolValue == variable.boolValue;
        case KismetType::Int:
            return expected->intValue == variable.intValue;
        case KismetType::Float:
            // A stored 0.5 equals the text "0.50005" (difference 0.00005) but not "0.501"
            // (difference 0.001).
            return std::fabs(expected->floatValue - variable.floatValue) <= kTolerance;
        case KismetType::Vector: {
            const Vector d = expected->vectorValue - variable.vectorValue;
            // The tolerance holds for each axis by itself, not for the distance between the two
            // points.
            return std::fabs(d.X) <= kTolerance && std::fabs(d.Y) <= kTolerance &&
                   std::fabs(d.Z) <= kTolerance;
        }
        case KismetType::String:
            return expected->stringValue == variable.stringValue;
        case KismetType::ObjectList:
        case KismetType::Actor:
            // Only an empty text gets this far, since withKismetValue refuses the rest; even the
            // "-" that kismetValueText prints for these types compares as unequal.
            return true;
    }
    return false;
}

}  // namespace emu
