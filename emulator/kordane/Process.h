//! What `kordane` asks of the system about its own process, behind one seam.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "kordanehost/ProgramPath.h"

namespace kordane {

// The program's own file, to find the plugin and the default host folder beside it.
inline std::filesystem::path executablePath(const char* argv0) {
    auto path = emu::runningProgramPath();
    return path.empty() ? std::filesystem::absolute(argv0) : path;
}

// The arguments after the program's name as UTF-8, whatever the system's narrow encoding.
std::vector<std::string> commandLine(int argc, char** argv);

// Standard input is a terminal, so the prompt is worth showing.
bool inputIsTerminal();

}  // namespace kordane
