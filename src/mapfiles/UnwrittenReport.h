//! The line that says a map file's write found no variable to write.
#pragma once

#include <optional>
#include <set>
#include <string>

#include "mapfiles/MapDefinition.h"

namespace mapfile {

// Said once for each kind and name: a step that does nothing should not go unnoticed, nor fill
// the console at every reset. Game thread.
class UnwrittenReport {
  public:
    explicit UnwrittenReport(std::string fileName) : fileName(std::move(fileName)) {}

    // The line for a write the map had no variable of that name and kind for, or nothing when
    // it was said already.
    std::optional<std::string> Note(const VariableWrite& write);

  private:
    const std::string fileName;
    std::set<std::string> said;
};

}  // namespace mapfile
