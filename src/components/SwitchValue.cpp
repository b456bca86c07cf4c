#include "SwitchValue.h"

namespace {

bool IsSwitch(const std::string& value) {
    return value == "0" || value == "1";
}

}  // namespace

bool AcceptSwitchValue(CVarManagerWrapper& console, CVarWrapper cvar, const std::string& oldValue,
                       const std::string& area) {
    const std::string value = cvar.getStringValue();
    if (IsSwitch(value)) {
        return true;
    }
    // An old value that is no switch either (never set through here) would bounce back and forth.
    const std::string kept = IsSwitch(oldValue) ? oldValue : "0";
    console.log(area + ": " + cvar.getCVarName() + " is 0 (off) or 1 (on), not \"" + value +
                "\"; keeping \"" + kept + "\".");
    cvar.setValue(kept);
    return false;
}
