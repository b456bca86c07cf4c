//! `kordane`: the stand-in host with a simulated game, driven by scripts or a prompt.
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "Options.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"
#include "netcode-plugin/NetcodeStandIn.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitCommandFailed = 1;
constexpr int kExitBadSetup = 2;

std::filesystem::path executablePath(const char* argv0) {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::absolute(argv0) : path;
}

void readInteractive(emu::Host& host) {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    std::string line;
    while (true) {
        if (terminal) {
            std::cout << "kordane> " << std::flush;
        }
        if (!std::getline(std::cin, line)) {
            break;
        }
        if (line == "quit" || line == "exit") {
            break;
        }
        host.console().execute(line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    bool helpWanted = false;
    auto options = kordane::parseOptions(argc, argv, executablePath(argv[0]), &error, &helpWanted);
    if (helpWanted) {
        std::cout << kordane::usageText() << '\n';
        return kExitOk;
    }
    if (!options) {
        std::cerr << "kordane: " << error << '\n' << kordane::usageText() << '\n';
        return kExitBadSetup;
    }

    emu::HostOptions hostOptions;
    hostOptions.kordanePath = options->kordanePath;
    emu::Host host(hostOptions);
    host.setPluginLibrary("splitwright", options->plugin);
    host.addBuiltinPlugin(netcode::NetcodeStandIn::kClassName,
                          {.packageId = netcode::NetcodeStandIn::kPackageId,
                           .makeEntry = &netcode::NetcodeStandIn::makeEntry,
                           .makePlugin = [] {
                               // Alone in this process there is no other player to send to.
                               return std::make_shared<netcode::NetcodeStandIn>(nullptr);
                           }});
    if (auto failure = host.loadPlugin("splitwright"); !failure.empty()) {
        std::cerr << "kordane: " << failure << '\n';
        return kExitBadSetup;
    }

    for (const auto& script : options->scripts) {
        auto result = host.console().runScript(script);
        if (!result.ok) {
            if (!result.error.empty()) {
                host.log().write("error: " + result.error);
            }
            return kExitCommandFailed;
        }
    }
    for (const auto& command : options->commands) {
        if (!host.console().execute(command).ok) {
            return kExitCommandFailed;
        }
    }
    if (options->interactive) {
        readInteractive(host);
    }
    return kExitOk;
}
