/*
 * Tests a console variable's new text and undoes a refused change; the switch variant only
 * supplies its own test, fallback and message.
 */
#include "CvarValue.h"

namespace {

// Compares the exact text, so "01", "true" and an empty string are refused.
bool IsSwitch(const std::string& value) {
    return value == "0" || value == "1";
}

}  // namespace

bool AcceptCvarValue(CVarManagerWrapper& console, CVarWrapper cvar, const std::string& oldValue,
                     bool (*valid)(const std::string&), const std::string& fallback,
                     const CvarRefusal& refusal) {
    const std::string value = cvar.getStringValue();
    if (valid(value)) {
        return true;
    }
    // For a switch, going from "1" to "7" keeps "1", but from "5" to "7" keeps "0".
    const std::string kept = valid(oldValue) ? oldValue : fallback;
    console.log(refusal(value, kept));
    cvar.setValue(kept);
    return false;
}

bool AcceptSwitchValue(CVarManagerWrapper& console, CVarWrapper cvar, const std::string& oldValue,
                       const std::string& area) {
    // Capturing by reference works because the refusal is called only before AcceptCvarValue
    // returns.
    return AcceptCvarValue(console, cvar, oldValue, &IsSwitch, "0",
                           [&](const std::string& refused, const std::string& kept) {
                               return area + ": " + cvar.getCVarName() +
                                      " is 0 (off) or 1 (on), not \"" + refused + "\"; keeping \"" +
                                      kept + "\".";
                           });
}
