/*
 * Follows the Linux /proc/self/exe link; an error gives an empty path.
 */
#include "ProgramPath.h"

namespace emu {

std::filesystem::path runningProgramPath() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : path;
}

}  // namespace emu
