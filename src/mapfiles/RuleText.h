//! A rule of a map file as one line of text, for the splitter's live view.
#pragma once

#include <cstdint>
#include <string>

#include "mapfiles/MapDefinition.h"

namespace mapfile {

// What the condition waits for while segment runs, e.g. "Level steps from 3 to 4".
std::string DescribeCondition(const Condition& condition, int32_t segment);
std::string ValueText(const Value& value);
// A coordinate or size as a rule's text shows it: "%g".
std::string NumberText(float value);

}  // namespace mapfile
