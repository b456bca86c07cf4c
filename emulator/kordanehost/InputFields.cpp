/*
 * Reads, writes and lists the fields of a ControllerInput by their console names. Two tables pair
 * each name with a pointer to a member, one for float fields and one for flags, and the three
 * functions walk them in the same order, floats first. A new row in a table is therefore enough to
 * make a field known to all three.
 */
#include "InputFields.h"

namespace emu {
namespace {

struct FloatField {
    const char* name;
    float ControllerInput::*member;
};
// Kept apart from FloatField because the member pointer's type differs, and because flags need
// converting on the way in and out.
struct FlagField {
    const char* name;
    uint32_t ControllerInput::*member;
};

constexpr FloatField kFloatFields[] = {
    {"throttle", &ControllerInput::throttle},
    {"steer", &ControllerInput::steer},
    {"pitch", &ControllerInput::pitch},
    {"yaw", &ControllerInput::yaw},
    {"roll", &ControllerInput::roll},
    {"dodgeforward", &ControllerInput::dodgeForward},
    {"dodgestrafe", &ControllerInput::dodgeStrafe},
};
// Names match exactly, in lower case, and need not equal the member's name: "boost" stands for
// activateBoost.
constexpr FlagField kFlagFields[] = {
    {"handbrake", &ControllerInput::handbrake},
    {"jump", &ControllerInput::jump},
    {"boost", &ControllerInput::activateBoost},
    {"holdingboost", &ControllerInput::holdingBoost},
};

}  // namespace

std::optional<float> readInputField(const ControllerInput& input, const std::string& name) {
    for (const auto& field : kFloatFields) {
        if (name == field.name) {
            return input.*field.member;
        }
    }
    for (const auto& field : kFlagFields) {
        if (name == field.name) {
            return static_cast<float>(input.*field.member);
        }
    }
    return std::nullopt;
}

// Returns false for an unknown name and leaves the input as it was.
bool writeInputField(ControllerInput& input, const std::string& name, float value) {
    for (const auto& field : kFloatFields) {
        if (name == field.name) {
            input.*field.member = value;
            return true;
        }
    }
    for (const auto& field : kFlagFields) {
        if (name == field.name) {
            // Any value other than zero sets the flag, so 0.5 and -1 are both stored as 1.
            input.*field.member = value != 0.0f ? 1u : 0u;
            return true;
        }
    }
    return false;
}

std::vector<std::string> inputFieldNames() {
    std::vector<std::string> names;
    for (const auto& field : kFloatFields) {
        names.emplace_back(field.name);
    }
    for (const auto& field : kFlagFields) {
        names.emplace_back(field.name);
    }
    return names;
}

}  // namespace emu
