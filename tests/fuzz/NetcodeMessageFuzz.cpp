// Fuzzes what another player can send: the message parser and the whole receive path, from
// NETCODE_Message_In through the NetcodeManager to the relay of the plugin object.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "PluginExports.h"
#include "Splitwright.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"
#include "netcode-plugin/NetcodeStandIn.h"
#include "netcode/NetcodeMessage.h"

namespace {

struct Match {
    // Declared before the host, which is given its address, so that it is destroyed after the
    // host.
    std::ostringstream sink;
    std::unique_ptr<emu::Host> host;
    std::shared_ptr<netcode::NetcodeStandIn> standIn;

    Match() {
        emu::HostOptions options;
        options.kordanePath = std::filesystem::temp_directory_path() / "splitwright-fuzz-netcode";
        options.out = &sink;
        host = std::make_unique<emu::Host>(options);
        standIn = std::make_shared<netcode::NetcodeStandIn>(nullptr);
        host->loadPluginObject("netcodeplugin", netcode::NetcodeStandIn::makeEntry(), standIn);
        auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
        entry->_filename = "splitwright";
        entry->_details = &exports;
        host->loadPluginObject("splitwright", entry, std::make_shared<Splitwright>());
        host->console().execute("NETCODE_Log_Level 3");
        host->console().execute("sim_map orvelstomb");
        host->console().execute("sim_player_add 7 Other");
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Match match;
    const std::string message(reinterpret_cast<const char*>(data), size);
    const NetcodeMessage parsed = ParseMessage(message);
    parsed.Sender.IsNull();
    std::size_t end = 0;
    // The remainder keeps the start below size; an empty input takes 0, with no read of data[0]
    // and no division by zero.
    ExtractBracketed(message, size == 0 ? 0 : data[0] % size, end);
    match.host->cvars().set(match.host->cvars().find("NETCODE_Message_In"), message);
    match.sink.str("");
    return 0;
}
