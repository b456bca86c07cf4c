//! Strict number parsing for console input: the whole text must be the number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace emu {

std::optional<float> parseFloat(std::string_view text);
std::optional<int> parseInt(std::string_view text);
// The shortest text that reads back as the same float, as the console shows numbers.
std::string formatFloat(float value);

}  // namespace emu
