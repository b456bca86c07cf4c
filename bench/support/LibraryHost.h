//! A quiet stand-in host with the plugin library loaded as the real host loads it, for the
//! benchmarks that measure what the whole library adds to a game tick.
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "kordanehost/Console.h"
#include "kordanehost/Host.h"
#include "kordanehost/ProgramPath.h"
#include "netcode-plugin/NetcodeStandIn.h"

namespace bench_support {

class LibraryHost {
  public:
    // The plugin library beside the benchmark's program, where the build puts it.
    LibraryHost() {
        emu::HostOptions options;
        options.kordanePath = std::filesystem::temp_directory_path() / "splitwright-bench-home";
        // Each host starts from an empty folder: settings an earlier one saved (an enabled
        // auto splitter) would change what the next one measures.
        std::error_code ignored;
        std::filesystem::remove_all(options.kordanePath, ignored);
        options.out = &sink_;
        // The overlay's frames are not part of a tick; a frame is measured apart.
        options.framesOnGameThread = false;
        host_ = std::make_unique<emu::Host>(options);
        // The NetcodePlugin the plugin installs and loads at once, as in a runner's game; one
        // it never found would be looked for every two seconds for the first 38.
        host_->addBuiltinPlugin(netcode::NetcodeStandIn::kClassName,
                                {.packageId = netcode::NetcodeStandIn::kPackageId,
                                 .makeEntry = &netcode::NetcodeStandIn::makeEntry,
                                 .makePlugin = [] {
                                     // Alone in this process: no other player to send to.
                                     return std::make_shared<netcode::NetcodeStandIn>(
                                         [](const std::string&, const std::string&) {});
                                 }});
        host_->setPluginLibrary(
            "splitwright", emu::libraryBesideProgram(emu::runningProgramPath(), "splitwright"));
        if (const std::string error = host_->loadPlugin("splitwright"); !error.empty()) {
            throw std::runtime_error(error);
        }
    }
    ~LibraryHost() {
        host_->console().execute("speedrun_livesplit_disconnect");
        host_.reset();
    }
    LibraryHost(const LibraryHost&) = delete;
    LibraryHost& operator=(const LibraryHost&) = delete;

    // A console line that must succeed.
    void run(const std::string& line) {
        if (auto result = host_->console().execute(line); !result.ok) {
            throw std::runtime_error(line + ": " + result.error);
        }
    }
    void tick() { host_->tick(); }
    emu::Host& host() { return *host_; }

  private:
    std::ostringstream sink_;
    std::unique_ptr<emu::Host> host_;
};

}  // namespace bench_support
