/*
 * Words the message about a write without a variable, and returns nothing for a repeat.
 */
#include "UnwrittenReport.h"

namespace mapfile {
namespace {

// Indexed by ValueType, so the order must match.
constexpr const char* kTypeNames[] = {"bool", "int", "float", "string"};

}  // namespace

std::optional<std::string> UnwrittenReport::Note(const VariableWrite& write) {
    const std::string type = kTypeNames[static_cast<int>(write.type)];
    // insert reports false for a pair already said.
    if (!said.insert(type + " " + write.name).second) {
        return std::nullopt;
    }
    return "Map files: " + fileName + ": set " + type + " " + write.name +
           " does nothing: the map has no " + type + " variable of that name (said once).";
}

}  // namespace mapfile
