//! A library of code opened by path: the one place that knows how this system loads one.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace emu {

// Closed when destroyed. Not copyable: one object for each time the library was opened.
class DynamicLibrary {
  public:
    // The file a library named `name` is built as here: libNAME.so, or NAME.dll on Windows.
    static std::string fileName(const std::string& name);

    // Null, with *error saying why, when the system cannot load it.
    static std::unique_ptr<DynamicLibrary> open(const std::filesystem::path& path,
                                                std::string* error);

    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // The address of an exported function or variable; null when there is none of that name.
    void* symbol(const char* name) const;

    // The system's own handle: a dlopen handle, or the HMODULE on Windows.
    void* nativeHandle() const { return handle_; }

  private:
    explicit DynamicLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace emu
