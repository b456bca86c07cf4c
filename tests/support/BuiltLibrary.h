//! The libraries of the build the running test program belongs to.
#pragma once

#include <filesystem>
#include <string>

#include "kordanehost/ProgramPath.h"

namespace testing_support {

// The library named `name` (splitwright, kordanehost) beside this test program, where the
// build puts every library and program. Taken from the running program, so a build tree that
// was copied or moved tests its own files, also under Wine, where the original tree's paths
// would still resolve.
inline std::filesystem::path BuiltLibrary(const std::string& name) {
    return emu::libraryBesideProgram(emu::runningProgramPath(), name);
}

}  // namespace testing_support
