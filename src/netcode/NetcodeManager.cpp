/*
 * Connects to the NetcodePlugin through three console variables and passes tagged messages both
 * ways. Construction starts a load loop that asks the host to load or install the plugin and
 * retries on a timer. Once the plugin is listed, InitializeNetcode hooks its variables and starts
 * a watch that notices unloading and hooks a reloaded plugin again. Sending and receiving both
 * depend on isReady, which these steps share.
 */
#include "NetcodeManager.h"

#include <chrono>
#include <filesystem>

namespace {

// When the library was loaded; log lines show milliseconds since then.
const auto kLibraryLoaded = std::chrono::steady_clock::now();

// Shared by every manager of the process: a new manager's first attempt restarts it.
int loadAttempt = 0;

constexpr int kMaxLoadAttempts = 19;
constexpr float kRetrySeconds = 2.0f;
constexpr const char* kNetcodeClassName = "NetcodePlugin";

// A line logged 1.5 seconds after loading begins "(A: 1500)" for kind "A", followed by three
// spaces.
std::string clockPrefix(const char* kind) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - kLibraryLoaded);
    return std::string("(") + kind + ": " + std::to_string(elapsed.count()) + ")   ";
}

// Runs fn on the manager while it still exists.
template <typename Fn>
auto whileAlive(const std::shared_ptr<NetcodeManager*>& lifetime, Fn fn) {
    // Locking fails once the manager's token is destroyed, so a late callback does nothing. The
    // lambda accepts and ignores whatever arguments it gets, so it fits both timers and change
    // handlers.
    return [weak = std::weak_ptr<NetcodeManager*>(lifetime), fn](auto&&...) {
        if (auto alive = weak.lock()) {
            fn(**alive);
        }
    };
}

}  // namespace

NetcodeManager::NetcodeManager(std::shared_ptr<CVarManagerWrapper> cvarManager,
                               std::shared_ptr<GameWrapper> gameWrapper,
                               PluginExportRecord pluginInfo, MessageCallback messageCallback)
    : cvarManager(std::move(cvarManager)),
      gameWrapper(std::move(gameWrapper)),
      pluginInfo(pluginInfo),
      messageCallback(std::move(messageCallback)),
      lifetime_(std::make_shared<NetcodeManager*>(this)) {
    // Must come after the members are set: the loop uses the wrappers at once and hands lifetime_
    // to its timer.
    NetcodeLoadLoop(true);
}

// Logs as well as tests, so each pass of the load loop that finds the manager not ready also
// writes a line.
bool NetcodeManager::VerifyNetcodeLoaded(const std::string& functionName) {
    if (!isReady) {
        cvarManager->log("NetcodeManager function (" + functionName +
                         ") failed. NetcodePlugin is not loaded.");
    }
    return isReady;
}

void NetcodeManager::NetcodeLoadLoop(bool first) {
    if (VerifyNetcodeLoaded("NetcodeManager::NetcodeLoadLoop")) {
        return;
    }
    loadAttempt = first ? 1 : loadAttempt + 1;
    // Attempts 1 to 19 do the work; the twentieth call returns without setting another timer,
    // about 38 seconds after the first.
    if (loadAttempt >= kMaxLoadAttempts + 1) {
        return;
    }
    // Checked before any command is issued, so a plugin that is already loaded is not loaded
    // again. The effect of a command below is looked for on the next attempt.
    if (NetcodeListedAsLoaded()) {
        InitializeNetcode();
        return;
    }
    std::error_code error;
    const auto library = gameWrapper->GetKordanePath() / "plugins" / "NetcodePlugin.dll";
    // A check that fails for any reason counts as "not there": installing is the safe way on.
    if (std::filesystem::exists(library, error)) {
        cvarManager->executeCommand("plugin load NetcodePlugin", false);
    } else {
        cvarManager->executeCommand("kpm_install 166", false);
    }
    gameWrapper->SetTimeout(
        whileAlive(lifetime_, [](NetcodeManager& manager) { manager.NetcodeLoadLoop(false); }),
        kRetrySeconds);
}

bool NetcodeManager::NetcodeListedAsLoaded() const {
    PluginManagerWrapper plugins = gameWrapper->GetPluginManager();
    if (plugins.IsNull()) {
        return false;
    }
    for (const auto& plugin : plugins.GetLoadedPlugins()) {
        // A null entry, record or class name is passed over instead of being read.
        const PluginExportRecord* details = plugin ? plugin->_details : nullptr;
        if (details != nullptr && details->className != nullptr &&
            std::string(details->className) == kNetcodeClassName) {
            return true;
        }
    }
    return false;
}

// Called by both the load loop and the watch. It sets isReady only when both message variables
// exist, so sending can rely on having found them once.
void NetcodeManager::InitializeNetcode() {
    CVarWrapper levelCvar = cvarManager->getCvar(kLogLevelCvar);
    if (levelCvar.IsNull()) {
        cvarManager->log(std::string("NetcodePlugin is loaded, but could not find cvar ") +
                         kLogLevelCvar);
        return;
    }
    // The starting value 1 lets detection lines through, while copies of each message need a level
    // above 2.
    logLevel = std::make_shared<int>(1);
    levelCvar.bindTo(logLevel);
    CVarWrapper messageIn = cvarManager->getCvar(kMessageInCvar);
    CVarWrapper messageOut = cvarManager->getCvar(kMessageOutCvar);
    if (!messageIn.IsNull() && !messageOut.IsNull()) {
        messageIn.addOnValueChanged(
            whileAlive(lifetime_, [](NetcodeManager& manager) { manager.ReceiveMessage(); }));
        // The address identifies the hooked variable, so the watch can tell it from a later one of
        // the same name that lacks the handler.
        hookedMessageIn = messageIn.memory_address;
        isReady = true;
        LogDetection(
            "NetcodeManager has successfully detected that NetcodePlugin is loaded. "
            "Ready to go.");
        // A later call comes from the watch itself, which sets its own next timer; starting it
        // again would leave two chains of timers running.
        if (!watching) {
            watching = true;
            WatchNetcode();
        }
        return;
    }
    const char* missing = messageIn.IsNull() ? kMessageInCvar : kMessageOutCvar;
    LogDetection(std::string("NetcodePlugin is loaded, but could not find cvar ") + missing);
}

void NetcodeManager::WatchNetcode() {
    // Both steps can happen in one pass: if the plugin was reloaded between looks and the address
    // differs, NetcodeGone clears the state and the block below hooks the new variables right
    // away.
    if (isReady) {
        const CVarWrapper messageIn = cvarManager->getCvar(kMessageInCvar);
        if (messageIn.IsNull() || messageIn.memory_address != hookedMessageIn ||
            cvarManager->getCvar(kMessageOutCvar).IsNull()) {
            NetcodeGone();
        }
    }
    // Loaded again: its variables are new and carry none of this manager's handlers. It is
    // never loaded from here: whoever unloaded it may have meant it.
    if (!isReady && NetcodeListedAsLoaded() && !cvarManager->getCvar(kLogLevelCvar).IsNull() &&
        !cvarManager->getCvar(kMessageInCvar).IsNull() &&
        !cvarManager->getCvar(kMessageOutCvar).IsNull()) {
        // The conditions above cover all InitializeNetcode looks up, so a half-loaded plugin does
        // not log a missing variable on each pass.
        InitializeNetcode();
    }
    // Set whether ready or not, which keeps the watch going through any number of unloads.
    gameWrapper->SetTimeout(
        whileAlive(lifetime_, [](NetcodeManager& manager) { manager.WatchNetcode(); }),
        kRetrySeconds);
}

void NetcodeManager::NetcodeGone() {
    isReady = false;
    hookedMessageIn = 0;
    LogDetection(
        "NetcodePlugin is no longer loaded. Decisions are not relayed until it is "
        "loaded again.");
}

void NetcodeManager::SendNewMessage(const std::string& content) {
    if (!VerifyNetcodeLoaded("NetcodeManager::SendNewMessage")) {
        return;
    }
    // Class name Foo and content bar give "[Foo]bar". ParseMessage also expects a bracketed sender
    // after the class, which is not written here.
    const std::string message = "[" + std::string(pluginInfo.className) + "]" + content;
    if (level() > 2) {
        LogTraffic("Sending NetcodeManager message: " + message);
    }
    // Looked up for each message, since the plugin can disappear between two passes of the watch
    // while isReady is still true.
    CVarWrapper messageOut = cvarManager->getCvar(kMessageOutCvar);
    if (messageOut.IsNull()) {
        // The NetcodePlugin went away since the last look; the message is lost.
        NetcodeGone();
        if (level() > 0) {
            LogTraffic("NetcodePlugin is not loaded; message dropped: " + message);
        }
        return;
    }
    messageOut.setValue(message);
}

void NetcodeManager::ReceiveMessage() {
    if (!VerifyNetcodeLoaded("NetcodeManager::ReceiveMessage")) {
        return;
    }
    CVarWrapper messageIn = cvarManager->getCvar(kMessageInCvar);
    if (messageIn.IsNull()) {
        return;
    }
    const std::string message = messageIn.getStringValue();
    if (level() > 2) {
        LogTraffic("Receiving message: " + message);
    }
    NetcodeMessage parsed = ParseMessage(message);
    // The incoming variable can carry messages for other plugins; only an exact match of the class
    // tag goes on to the callback.
    if (parsed.PluginClassName != pluginInfo.className) {
        return;
    }
    LogParsedMessage(parsed);
    if (messageCallback) {
        // The sender can be null, for instance when its field is empty or "0", so the callback has
        // to check it.
        messageCallback(parsed.MessageContent, parsed.Sender);
    }
}

void NetcodeManager::LogParsedMessage(const NetcodeMessage& parsed) {
    // Returning here spares the name lookup and string building when the text would not be logged.
    if (level() <= 2) {
        return;
    }
    // Stays "NULL" both for a missing sender and for one whose name is null.
    std::string senderName = "NULL";
    if (!parsed.Sender.IsNull()) {
        UnrealStringWrapper name = parsed.Sender.GetPlayerName();
        if (!name.IsNull()) {
            senderName = name.ToString();
        }
    }
    LogTraffic("Parsed message:\nPluginClassName: " + parsed.PluginClassName +
               "\nSender: " + senderName + "\nMessageContent: " + parsed.MessageContent);
}

void NetcodeManager::LogDetection(const std::string& text) {
    if (level() > 0) {
        cvarManager->log(clockPrefix("A") + text);
    }
}

// Has no level check of its own, so callers test level() first.
void NetcodeManager::LogTraffic(const std::string& text) {
    cvarManager->log(clockPrefix("C") + text);
}
