//! Console text of kismet variables: parsing values typed by a person and printing them.
#pragma once

#include <optional>
#include <string>

#include "World.h"

namespace emu {

std::optional<KismetType> parseKismetType(const std::string& word);
const char* kismetTypeWord(KismetType type);
// Fills the value of `variable` (whose type is set) from text: "true"/"false"/1/0 for bool,
// three numbers separated by spaces for vector, any text for string. Nullopt on a mismatch.
std::optional<KismetVariable> withKismetValue(KismetVariable variable, const std::string& text);
std::string kismetValueText(const KismetVariable& variable);
// Whether the variable holds the value the text names (floats within 0.0001).
bool kismetValueEquals(const KismetVariable& variable, const std::string& text);

}  // namespace emu
