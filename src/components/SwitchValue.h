//! Console variables that hold a switch take "0" or "1" and nothing else.
#pragma once

#include <string>

#include "host/CVarManagerWrapper.h"

// For a switch variable's change handler (game thread): true when the new value is "0" or "1".
// Otherwise one console line, "AREA: NAME is 0 (off) or 1 (on), not "V"; keeping "OLD".", and
// the old value is put back, so that neither the plugin nor the saved configuration keeps the
// bad one; the handler then runs again with the old value, and must take it as a new one.
bool AcceptSwitchValue(CVarManagerWrapper& console, CVarWrapper cvar, const std::string& oldValue,
                       const std::string& area);
