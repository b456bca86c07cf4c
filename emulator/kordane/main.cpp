//! `kordane`: the stand-in host with a simulated game, driven by scripts, a prompt or a window.
#include <filesystem>
#include <iostream>
#include <string>

#include "Options.h"
#include "Session.h"

namespace {

std::filesystem::path executablePath(const char* argv0) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : path;
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    bool helpWanted = false;
    auto options = kordane::parseOptions(argc, argv, executablePath(argv[0]), &error, &helpWanted);
    if (helpWanted) {
        std::cout << kordane::usageText() << '\n';
        return kordane::kExitOk;
    }
    if (!options) {
        std::cerr << "kordane: " << error << '\n' << kordane::usageText() << '\n';
        return kordane::kExitBadSetup;
    }
    return options->realtime ? kordane::runRealtime(*options) : kordane::runSimulated(*options);
}
