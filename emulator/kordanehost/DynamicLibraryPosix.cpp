/*
 * Implements the library wrapper on dlopen: a handle is opened, searched by name and closed by the
 * destructor.
 */
#include <dlfcn.h>

#include "DynamicLibrary.h"

namespace emu {

std::string DynamicLibrary::fileName(const std::string& name) {
    return "lib" + name + ".so";
}

std::unique_ptr<DynamicLibrary> DynamicLibrary::open(const std::filesystem::path& path,
                                                     std::string* error) {
    // RTLD_NOW resolves undefined functions here, so a missing one fails the open and not a later
    // call; RTLD_LOCAL keeps two libraries' equal names apart.
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        *error = reason ? reason : "unknown error";
        return nullptr;
    }
    return std::unique_ptr<DynamicLibrary>(new DynamicLibrary(handle));
}

DynamicLibrary::~DynamicLibrary() {
    dlclose(handle_);
}

void* DynamicLibrary::symbol(const char* name) const {
    return dlsym(handle_, name);
}

}  // namespace emu
