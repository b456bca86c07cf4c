/*
 * Bridges console variables and the link in both directions. A write to NETCODE_Message_Out runs
 * the handler set up in onLoad, which checks the text, cuts it into class name and content and
 * passes both to the sender given at construction. Going the other way, deliver joins the parts of
 * a received message into one text and writes it to NETCODE_Message_In. onLoad has to run first,
 * since it registers the variables.
 */
#include "NetcodeStandIn.h"

namespace netcode {
namespace {

std::shared_ptr<Kordane::Plugin::KordanePlugin>* noPlugin() {
    return nullptr;
}
void noDelete() {}

const PluginExportRecord kRecord = {
    .apiBuild = kKordaneApiBuild,
    .reserved0 = 0,
    .sourceFile = __FILE__,
    .className = NetcodeStandIn::kClassName,
    .displayName = "Netcode Plugin",
    .version = "1.0",
    .pluginType = 0,
    .reserved1 = 0,
    // Built into the host: there is no library to ask for the object.
    .getPluginFn = &noPlugin,
    .deleteMeFn = &noDelete,
};

}  // namespace

NetcodeStandIn::NetcodeStandIn(Sender send) : send_(std::move(send)) {}

std::shared_ptr<Kordane::Plugin::LoadedPlugin> NetcodeStandIn::makeEntry() {
    auto entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
    entry->_filename = "netcodeplugin";
    entry->_details = &kRecord;
    return entry;
}

void NetcodeStandIn::onLoad() {
    cvarManager->registerCvar("NETCODE_Log_Level", "1", "Verbosity of netcode logging", true, false,
                              0, false, 0, false);
    cvarManager->registerCvar("NETCODE_Message_In", "", "The last message received", true, false, 0,
                              false, 0, false);
    CVarWrapper out = cvarManager->registerCvar(
        "NETCODE_Message_Out", "", "Setting it sends a message", true, false, 0, false, 0, false);
    out.addOnValueChanged([this](std::string, CVarWrapper cvar) {
        const std::string message = cvar.getStringValue();
        const auto close = message.find(']');
        if (message.empty() || message[0] != '[' || close == std::string::npos) {
            cvarManager->log("NetcodePlugin: dropped an outgoing message without a class tag");
            return;
        }
        // The search starts at 1 to skip the opening bracket. With no second bracket, find gives
        // npos, which is larger than close, so the message passes. Brackets in the content are
        // fine: "[Foo]a[b]" has close 4 and the next bracket at 6, and sends "Foo" and "a[b]".
        if (message.find('[', 1) < close) {
            cvarManager->log(
                "NetcodePlugin: dropped an outgoing message whose class name holds a bracket");
            return;
        }
        if (send_) {
            send_(message.substr(1, close - 1), message.substr(close + 1));
        }
    });
}

void NetcodeStandIn::onUnload() {}

void NetcodeStandIn::deliver(const std::string& className, std::uintptr_t senderHandle,
                             const std::string& content) {
    CVarWrapper in = cvarManager->getCvar("NETCODE_Message_In");
    // A message that arrives while the variable does not exist is dropped silently.
    if (!in.IsNull()) {
        in.setValue("[" + className + "][" + std::to_string(senderHandle) + "]" + content);
    }
}

}  // namespace netcode
