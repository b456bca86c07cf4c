//! The stand-in host: loads plugins, runs the simulated game and its overlay, owns the console.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "ConsoleLog.h"
#include "CvarRegistry.h"
#include "HookRegistry.h"
#include "HostOptions.h"
#include "NotifierRegistry.h"
#include "PluginSlot.h"
#include "Scheduler.h"
#include "World.h"

namespace emu {

class Console;
class ConsoleWindow;
class Overlay;
class UiDriver;

// One host per process at a time: the SDK wrappers find it through Host::current(). The
// thread that constructs it is the game thread.
class Host {
  public:
    static constexpr double kTickSeconds = 1.0 / 120.0;
    static constexpr const char* kGravityCvar = "sv_soccar_gravity";
    static constexpr const char* kGameSpeedCvar = "sv_soccar_gamespeed";

    explicit Host(HostOptions options);
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // The live host, or null; SDK wrappers used without one act as null wrappers.
    static Host* current();
    // Runs fn(host) with the live host, which cannot be destroyed meanwhile; does nothing
    // without one. For SDK calls that other threads make (the console log).
    template <typename Fn>
    static void withCurrent(Fn fn) {
        std::shared_lock lock(currentMutex());
        if (Host* host = current()) {
            fn(*host);
        }
    }
    static std::shared_mutex& currentMutex();

    World& world() { return world_; }
    ConsoleLog& log() { return log_; }
    CvarRegistry& cvars() { return cvars_; }
    HookRegistry& hooks() { return hooks_; }
    Scheduler& scheduler() { return scheduler_; }
    NotifierRegistry& notifiers() { return notifiers_; }
    Console& console() { return *console_; }
    Overlay& overlay() { return *overlay_; }
    ConsoleWindow& consoleWindow() { return *consoleWindow_; }
    // The host's folder, whole and in the system's own form, however the options gave it.
    const std::filesystem::path& kordanePath() const { return options_.kordanePath; }

    // --- plugins ---------------------------------------------------------------------------
    // Makes `plugin load NAME` load the library at path.
    void setPluginLibrary(const std::string& name, std::filesystem::path path);
    // Loads a known plugin by name; on failure returns the reason and changes nothing.
    std::string loadPlugin(const std::string& name);
    // Loads the library at path under name, as the real host would.
    std::string loadPluginLibrary(const std::string& name, const std::filesystem::path& path);
    // A plugin built into the host: installed as the marker file plugins/<name>.dll by
    // `kpm_install packageId`, then loaded like any other plugin by name.
    struct BuiltinPlugin {
        int packageId = 0;
        std::function<std::shared_ptr<Kordane::Plugin::LoadedPlugin>()> makeEntry;
        std::function<std::shared_ptr<Kordane::Plugin::KordanePlugin>()> makePlugin;
    };
    void addBuiltinPlugin(const std::string& name, BuiltinPlugin plugin);
    // Installs the builtin plugin with that package id and loads it.
    std::string installPackage(int packageId);
    // Loads a plugin object that lives in this process (no library), for tests and builtins.
    std::string loadPluginObject(const std::string& name,
                                 std::shared_ptr<Kordane::Plugin::LoadedPlugin> entry,
                                 std::shared_ptr<Kordane::Plugin::KordanePlugin> plugin);
    // The loaded plugin object of that name, or null.
    std::shared_ptr<Kordane::Plugin::KordanePlugin> pluginObject(const std::string& name) const;
    // Unloads and removes everything the plugin registered. Inside a callback of the host
    // the unload waits until the callback has returned.
    std::string unloadPlugin(const std::string& name);
    bool isLoaded(const std::string& name) const;
    std::vector<std::shared_ptr<Kordane::Plugin::LoadedPlugin>> loadedPlugins() const;
    // The owner id of a loaded plugin, 0 when not loaded.
    int ownerOf(const std::string& name) const;
    // Opens or closes the window whose menu name is given; false when there is none.
    bool toggleMenu(const std::string& menuName);
    bool isWindowOpen(const std::string& menuName) const;
    // The title of the window with that menu name, empty when there is none.
    std::string windowTitle(const std::string& menuName) const;
    void setWindowOpen(const std::string& menuName, bool open);

    // --- the game ----------------------------------------------------------------------------
    void enterMap(const std::string& map, GameMode mode);
    void enterTutorial(const std::string& kind);
    void leaveGame();
    // Reports a game function to its post hooks.
    void reportPost(const std::string& eventName);
    // One tick: car input hooks, motion, game commands, timeouts, queued actions, a frame.
    void tick();
    // Called on the game thread between ticks: before each tick begins (after whatever
    // commands ran since the last one), with true, and after it ends, with false; null for
    // none. Whoever sets it clears it before what it calls goes away.
    void setBetweenTicks(std::function<void(bool tickBegins)> action) {
        betweenTicks_ = std::move(action);
    }
    double now() const { return static_cast<double>(ticks_) * kTickSeconds; }
    float gravity() const;
    float gameSpeed() const;

    // A line handed to the game's own console; the game acts on it at the next tick.
    void gameCommand(const std::string& line);
    // Every game command since the previous call.
    std::vector<std::string> takeGameCommands();

    // --- overlay -----------------------------------------------------------------------------
    // Builds one overlay frame: the drawables, then every open plugin window. Any thread.
    void drawFrame();
    // Builds one frame and returns the text the open plugin windows drew in it, as Dear
    // ImGui's text log writes it: a line to each row of items. Any thread.
    std::string drawFrameReadingText();
    // Whether the game thread draws the overlay frames (every second tick).
    bool framesOnGameThread() const { return options_.framesOnGameThread; }
    // The canvas of the frame being drawn, 0 outside a drawable callback.
    std::uintptr_t currentCanvas() const { return canvas_; }
    // Runs fn while no frame is being drawn.
    template <typename Fn>
    auto withFrameLock(Fn fn) {
        std::lock_guard lock(frameMutex_);
        return fn();
    }

    // Ends the session after the current command (the `quit` command).
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- threads -----------------------------------------------------------------------------
    bool onGameThread() const { return std::this_thread::get_id() == gameThread_; }
    // Runs a console line now on the game thread, or queues it for the game thread.
    void executeCommand(const std::string& line, int owner);
    // Runs the actions queued for the game thread (also done at every tick).
    void runQueued();

  private:
    friend class CallbackScope;

    void drawFrame(std::string* windowText);

    PluginSlot* findSlot(const std::string& name);
    const PluginSlot* findSlot(const std::string& name) const;
    std::string attach(PluginSlot slot);
    void detach(PluginSlot& slot);
    void runPendingUnloads();
    void processGameCommands();
    void runCarInput();

    HostOptions options_;
    std::thread::id gameThread_;
    ConsoleLog log_;
    World world_;
    CvarRegistry cvars_;
    HookRegistry hooks_;
    Scheduler scheduler_;
    NotifierRegistry notifiers_;
    std::unique_ptr<Overlay> overlay_;
    std::unique_ptr<Console> console_;
    std::unique_ptr<UiDriver> ui_;
    std::unique_ptr<ConsoleWindow> consoleWindow_;

    mutable std::recursive_mutex pluginsMutex_;
    std::vector<PluginSlot> plugins_;
    std::map<std::string, std::filesystem::path> libraries_;
    std::map<std::string, BuiltinPlugin> builtins_;
    int nextOwner_ = 1;
    int callbackDepth_ = 0;
    std::vector<std::string> pendingUnloads_;

    // Recursive: an unload deferred to the end of a frame's callbacks takes it again.
    std::recursive_mutex frameMutex_;
    std::atomic<std::uintptr_t> canvas_{0};

    std::mutex gameCommandsMutex_;
    std::vector<std::string> gameCommandsSeen_;
    std::vector<std::string> gameCommandsPending_;

    std::atomic<std::uint64_t> ticks_{0};
    std::atomic<bool> quitRequested_{false};
    std::chrono::steady_clock::time_point realtimeStart_;
    std::function<void(bool)> betweenTicks_;
};

// Marks the host as inside a plugin callback while alive; unloads requested meanwhile run
// when the outermost scope ends.
class CallbackScope {
  public:
    explicit CallbackScope(Host& host);
    ~CallbackScope();
    CallbackScope(const CallbackScope&) = delete;
    CallbackScope& operator=(const CallbackScope&) = delete;

  private:
    Host& host_;
};

}  // namespace emu
