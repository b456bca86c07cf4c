/*
 * Hands arguments and input lines on as the bytes they arrive in, with no conversion between
 * encodings on this side.
 */
#include <unistd.h>

#include <iostream>

#include "Process.h"

namespace kordane {

std::vector<std::string> commandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

bool readInputLine(std::string* line) {
    return static_cast<bool>(std::getline(std::cin, *line));
}

void useUtf8Output() {}

}  // namespace kordane
