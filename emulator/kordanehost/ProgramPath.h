//! Where the running program's file is, and the libraries built beside it.
#pragma once

#include <filesystem>
#include <string>

#include "DynamicLibrary.h"

namespace emu {

// The file of the running executable, absolute; empty when the system does not say. Found
// from the process itself, never from a path fixed at build time, so a copied or moved build
// uses the files it was copied with.
std::filesystem::path runningProgramPath();

// The library named `name` as it is built beside `program`: in the same folder, under the
// file name DynamicLibrary::fileName gives it (libNAME.so, or NAME.dll on Windows).
inline std::filesystem::path libraryBesideProgram(const std::filesystem::path& program,
                                                  const std::string& name) {
    return program.parent_path() / DynamicLibrary::fileName(name);
}

}  // namespace emu
