//! A stand-in host with the plugin object of this binary, quiet, for benchmarks.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "PluginExports.h"
#include "Splitwright.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"

namespace bench_support {

class BenchHost {
  public:
    explicit BenchHost(bool loadPlugin = true) {
        // Each host starts from an empty folder: settings an earlier one saved would change
        // what the next one measures.
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
        emu::HostOptions options;
        options.kordanePath = home;
        options.out = &sink_;
        host = std::make_unique<emu::Host>(options);
        if (loadPlugin) {
            plugin = std::make_shared<Splitwright>();
            auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
            entry->_filename = "splitwright";
            entry->_details = &exports;
            host->loadPluginObject("splitwright", entry, plugin);
        }
    }
    void run(const std::string& line) { host->console().execute(line); }
    // A map whose main sequence holds n int variables.
    void mapWithVariables(int n) {
        run("sim_map bench");
        for (int i = 0; i < n; ++i) {
            run("sim_kismet Var" + std::to_string(i) + " int " + std::to_string(i));
        }
    }

    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / "splitwright-bench-home";
    std::unique_ptr<emu::Host> host;
    std::shared_ptr<Splitwright> plugin;

  private:
    std::ostringstream sink_;
};

}  // namespace bench_support
