#include <windows.h>

#include <string>

#include "ProgramPath.h"

namespace emu {

std::filesystem::path runningProgramPath() {
    // Wide: a folder name the ANSI code page cannot hold must survive.
    std::wstring buffer(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace emu
