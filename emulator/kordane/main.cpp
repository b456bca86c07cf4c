//! `kordane`: the stand-in host with a simulated game, driven by scripts, a prompt or a window.
#include <filesystem>
#include <iostream>
#include <string>

#include "Options.h"
#include "Process.h"
#include "Session.h"

int main(int argc, char** argv) {
    kordane::useUtf8Output();
    std::string error;
    bool helpWanted = false;
    auto options = kordane::parseOptions(kordane::commandLine(argc, argv),
                                         kordane::executablePath(argv[0]), &error, &helpWanted);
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
