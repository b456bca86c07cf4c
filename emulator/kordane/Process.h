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

// One line of standard input, without its line break, as UTF-8 whatever the console's code
// page; false at the end of input. Called by one thread at a time.
bool readInputLine(std::string* line);

// Text printed as UTF-8 shows as such on the console (a no-op where consoles are UTF-8).
// Called first in main, before anything is printed; from then on what is printed to a console
// shows once it is flushed, as the console log and the prompt do.
void useUtf8Output();

}  // namespace kordane
