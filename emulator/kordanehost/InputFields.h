//! The named fields of a car's input record, as the console spells them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ControllerInput.h"

namespace emu {

// Flags read and write as 0 or 1.
std::optional<float> readInputField(const ControllerInput& input, const std::string& name);
bool writeInputField(ControllerInput& input, const std::string& name, float value);
std::vector<std::string> inputFieldNames();

}  // namespace emu
