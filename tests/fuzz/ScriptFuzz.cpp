// Fuzzes scripts run by the host's console: every line reaches the console's parser and the
// sim_, expect and ui_ commands. Lines that would leave the sandbox or stall the fuzzer
// (files, plugins, long waits) are left out before the script runs.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "kordanehost/Console.h"
#include "kordanehost/Host.h"

namespace {

bool Allowed(const std::string& line) {
    std::istringstream words(line);
    std::string first;
    words >> first;
    for (const char* denied : {"exec", "plugin", "kpm_install", "quit", "sim_tick", "sim_wait",
                               "ui_screenshot", "expect", "help"}) {
        if (first == denied) {
            return false;
        }
    }
    return true;
}

emu::Host& SharedHost() {
    static std::ostringstream sink;
    static std::unique_ptr<emu::Host> host = [] {
        emu::HostOptions options;
        options.kordanePath = std::filesystem::temp_directory_path() / "splitwright-fuzz-home";
        options.out = &sink;
        return std::make_unique<emu::Host>(options);
    }();
    sink.str("");
    return *host;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
    std::string script;
    for (std::string line; std::getline(input, line);) {
        if (Allowed(line)) {
            script += line + "\n";
        }
    }
    emu::Host& host = SharedHost();
    host.console().runScriptText(script, "fuzz");
    host.tick();
    return 0;
}
