/*
 * Picks the phrase for a condition by the alternative its variant holds, and formats values and
 * coordinates with shared helpers. The segment is passed down because some variable tests wait for
 * a different step in different segments; boxes and events ignore it. No state is kept between
 * calls.
 */
#include "RuleText.h"

#include <cstdio>

#include "autosplitters/LevelCourse.h"

namespace mapfile {

namespace {

// Indexed by the number of the GameEvent, so the order must match that enum and a new event needs
// its text here.
constexpr const char* kEventTexts[] = {
    "a goal is scored",
    "a pop-up shows",
    "the ball explodes",
    "the reset-shot binding is pressed",
    "the player leaves the match",
    "a match starts",
};

std::string Number(float value) {
    // "%g" keeps six significant digits and drops trailing zeros: 50.0f gives "50", 1e7f gives
    // "1e+07". Such text fits easily in 32 characters.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string Describe(const VariableCondition& variable, int32_t segment) {
    using Kind = VariableTest::Kind;
    const VariableTest& test = variable.test;
    const std::string& name = variable.name;
    switch (test.kind) {
        case Kind::Becomes:
            return name + " becomes " + ValueText(test.value);
        case Kind::Changes:
            return name + " changes";
        case Kind::ChangesFromTo:
            return name + " changes from " + ValueText(test.from) + " to " + ValueText(test.value);
        case Kind::RisesPast:
            return name + " rises to " + ValueText(test.value) + " or above";
        case Kind::FallsPast:
            return name + " falls to " + ValueText(test.value) + " or below";
        case Kind::StepsUp:
            if (!test.hasTarget) {
                return name + " steps up by 1";
            }
            // The target is looked up for the segment asked about, so one rule can read
            // differently from segment to segment.
            return name + " steps up to " + std::to_string(test.target.At(segment));
        case Kind::Course:
            // With anyStep, only the last segment names its step. If last is 13, segment 5 reads
            // "steps up by 1" and segment 13 gets the text of LevelStepText.
            if (test.anyStep && segment != test.last) {
                return name + " steps up by 1";
            }
            return LevelStepText(name, segment, test.last);
    }
    return name;
}

}  // namespace

std::string NumberText(float value) {
    return Number(value);
}

std::string ValueText(const Value& value) {
    if (const auto* flag = std::get_if<bool>(&value)) {
        return *flag ? "true" : "false";
    }
    if (const auto* number = std::get_if<int32_t>(&value)) {
        return std::to_string(*number);
    }
    if (const auto* number = std::get_if<float>(&value)) {
        return Number(*number);
    }
    // A string is the one alternative left here; std::get would throw for another. The quotes set
    // it apart from a number or a flag.
    return "\"" + std::get<std::string>(value) + "\"";
}

std::string DescribeCondition(const Condition& condition, int32_t segment) {
    if (const auto* variable = std::get_if<VariableCondition>(&condition)) {
        return Describe(*variable, segment);
    }
    if (const auto* box = std::get_if<BoxCondition>(&condition)) {
        // Only the center is told; RuleVolumes appends the size and yaw itself.
        const Vector& at = box->box.center;
        return std::string(box->anyCar ? "a car" : "the car") + " is in the box at (" +
               Number(at.X) + ", " + Number(at.Y) + ", " + Number(at.Z) + ")";
    }
    return kEventTexts[static_cast<int>(std::get<EventCondition>(condition).event)];
}

}  // namespace mapfile
