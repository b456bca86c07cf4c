#include <unistd.h>

#include "Process.h"

namespace kordane {

std::filesystem::path executablePath(const char* argv0) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : path;
}

std::vector<std::string> commandLine(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool inputIsTerminal() {
    return isatty(STDIN_FILENO) != 0;
}

}  // namespace kordane
