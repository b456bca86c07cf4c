//! A console variable whose change handler refuses a bad value puts the old one back.
#pragma once

#include <functional>
#include <string>

#include "host/CVarManagerWrapper.h"

// The console line a value is refused with, given the refused value and the one kept.
using CvarRefusal = std::function<std::string(const std::string& refused, const std::string& kept)>;

// For a change handler (game thread): true when `valid` takes the new value. Otherwise the
// refusal's line, and the old value is put back (`fallback` when the old one is no valid value
// either, which would bounce back and forth), so that neither the plugin nor the saved
// configuration keeps the bad one; the handler then runs again with the value put back, and
// must take it as a new one.
bool AcceptCvarValue(CVarManagerWrapper& console, CVarWrapper cvar, const std::string& oldValue,
                     bool (*valid)(const std::string&), const std::string& fallback,
                     const CvarRefusal& refusal);

// A switch takes "0" or "1" and nothing else, refused with one line, "AREA: NAME is 0 (off) or
// 1 (on), not "V"; keeping "OLD"."; its fallback is off.
bool AcceptSwitchValue(CVarManagerWrapper& console, CVarWrapper cvar, const std::string& oldValue,
                       const std::string& area);
