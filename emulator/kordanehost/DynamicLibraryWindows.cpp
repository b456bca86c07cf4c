/*
 * Implements the library wrapper on the Windows loader, which takes wide paths and reports failure
 * as a number that is turned into UTF-8 text.
 */
#include <windows.h>

#include "DynamicLibrary.h"

namespace emu {
namespace {

std::string systemMessage(DWORD code) {
    // Windows allocates the buffer itself and stores its address here, hence the cast below and
    // the LocalFree; on failure text stays null, which LocalFree accepts.
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string message;
    if (length > 0) {
        // The first call only measures. UTF-8 can need more bytes than there were wide characters,
        // so length cannot size the string.
        const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0,
                                             nullptr, nullptr);
        message.resize(static_cast<std::size_t>(size));
        WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), message.data(), size,
                            nullptr, nullptr);
    }
    LocalFree(text);
    // System messages end in a full stop and a line break; without them the text fits inside a
    // longer sentence.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                                message.back() == ' ' || message.back() == '.')) {
        message.pop_back();
    }
    return message.empty() ? "error " + std::to_string(code) : message;
}

}  // namespace

std::string DynamicLibrary::fileName(const std::string& name) {
    return name + ".dll";
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path& path,
                                                     std::string* error) {
    // Wide, so any folder name loads; and no "cannot load" dialog box for a broken file.
    const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HMODULE module = LoadLibraryW(path.c_str());
    // Read before SetErrorMode runs, since a later system call may overwrite the thread's last
    // error.
    const DWORD failure = GetLastError();
    SetErrorMode(previousMode);
    if (module == nullptr) {
        *error = systemMessage(failure);
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(module));
}

DynamicLibrary::~DynamicLibrary() {
    FreeLibrary(static_cast<HMODULE>(handle_));
}

void* DynamicLibrary::symbol(const char* name) const {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name));
}

}  // namespace emu
