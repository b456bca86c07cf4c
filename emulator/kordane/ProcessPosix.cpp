#include <unistd.h>

#include "Process.h"

namespace kordane {

std::vector<std::string> commandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

}  // namespace kordane
