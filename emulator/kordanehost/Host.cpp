/*
 * Runs a simulated game host in one process: it loads plugins from libraries or built-in
 * factories, steps the world tick by tick, feeds game events to the plugins' hooks, and draws
 * overlay frames. A tick goes from game commands to car input, the world step, due timeouts,
 * queued actions and sometimes a frame. Plugin code is called inside a CallbackScope, and an
 * unload asked for meanwhile, or off the game thread, waits in a queue until the outermost scope
 * ends on the game thread. Where both locks are needed, frameMutex_ is taken before pluginsMutex_,
 * and both are re-entered by the thread that holds them.
 */
#include "Host.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <utility>

#include "Commands.h"
#include "Console.h"
#include "ConsoleWindow.h"
#include "DynamicLibrary.h"
#include "FileWrite.h"
#include "GameEvents.h"
#include "Overlay.h"
#include "PathText.h"
#include "SocketSendCount.h"
#include "UiDriver.h"
#include "host/PluginExportRecord.h"

namespace emu {
namespace {

std::atomic<Host*> g_current{nullptr};

// Plugin names are compared in this form, so "SplitWright" and "splitwright" are one plugin. The
// unsigned char parameter matters: tolower is undefined for the negative values a plain char can
// have.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The real host hands its folder to plugins as the system writes paths: whole, with the
// system's own separators, so that a path a plugin builds on it reads as one path in the
// console (a folder given as "home/run" on Windows is "C:\...\home\run" there).
HostOptions withSystemPaths(HostOptions options) {
    std::error_code ignored;
    const auto whole = std::filesystem::absolute(options.kordanePath, ignored);
    // On an error absolute returns an empty path; the folder then stays as it was given.
    if (!whole.empty()) {
        options.kordanePath = whole;
    }
    // Normalising works on the text alone, without looking at the disk: "/srv/./a/../run" becomes
    // "/srv/run", even if "a" is a symbolic link to somewhere else.
    options.kordanePath = options.kordanePath.lexically_normal().make_preferred();
    return options;
}

constexpr const char* kReloadCommand = "servertravel ?";
constexpr const char* kTutorialPrefix = "start Park_P?Game=TAGame.GameInfo_Tutorial_TA?Tutorial";

}  // namespace

// Scopes nest and may be open on several threads at once; the depth counts them all, so an unload
// waits for the callbacks of every thread.
CallbackScope::CallbackScope(Host& host) : host_(host) {
    std::lock_guard lock(host_.pluginsMutex_);
    ++host_.callbackDepth_;
}

CallbackScope::~CallbackScope() {
    bool outermost = false;
    {
        std::lock_guard lock(host_.pluginsMutex_);
        outermost = --host_.callbackDepth_ == 0;
    }
    // The lock is released first, since the unloads call plugin code. When the last scope ends on
    // another thread the queue stays as it is, and a later scope on the game thread empties it;
    // runQueued opens one in each tick.
    if (outermost && host_.onGameThread()) {
        host_.runPendingUnloads();
    }
}

// The constructing thread becomes the game thread. options.out must not be null, and its stream
// must outlive the host, because the log keeps a reference to it.
Host::Host(HostOptions options)
    : options_(withSystemPaths(std::move(options))),
      gameThread_(std::this_thread::get_id()),
      log_(*options_.out),
      overlay_(std::make_unique<Overlay>()),
      console_(std::make_unique<Console>(*this)),
      ui_(std::make_unique<UiDriver>(*this, "splitwright")),
      consoleWindow_(std::make_unique<ConsoleWindow>(*this)) {
    g_current = this;
    std::error_code ignored;
    // A failure here is not fatal: installPackage writes through writeWholeFile, which makes the
    // folder again and gives the reason if it cannot.
    std::filesystem::create_directories(options_.kordanePath / "plugins", ignored);
    cvars_.useConfigFile(options_.kordanePath / "cfg" / "config.cfg");
    cvars_.onSaveFailure([this](const std::string& reason) {
        log_.write("Settings cannot be saved: " + reason + ". Changes hold until kordane ends.");
    });
    // Registered for owner 0, the host, and not saved, so a changed value does not reach the
    // config file. gravity and gameSpeed read both back as text.
    cvars_.add(0, kGravityCvar, "-650", "Gravity of the soccar game", false);
    cvars_.add(0, kGameSpeedCvar, "1", "Game speed of the soccar game", false);
    addHostCommands(*console_, *this);
    addSimCommands(*console_, *this);
    addExpectCommands(*console_, *this);
    addUiCommands(*console_, *ui_);
}

// Must run on the game thread: elsewhere unloadPlugin would merely queue the plugins and leave
// them loaded.
Host::~Host() {
    // The names are copied because unloadPlugin erases from plugins_ during the loop below.
    std::vector<std::string> names;
    {
        std::lock_guard lock(pluginsMutex_);
        for (const auto& slot : plugins_) {
            names.push_back(slot.name);
        }
    }
    // Last loaded first, as a host shutting down would.
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        unloadPlugin(*it);
    }
    runPendingUnloads();
    {
        // From here on a worker thread that still reports finds no host.
        std::unique_lock lock(currentMutex());
        g_current = nullptr;
    }
    consoleWindow_.reset();
    ui_.reset();
    console_.reset();
    overlay_.reset();
}

Host* Host::current() {
    return g_current;
}

std::shared_mutex& Host::currentMutex() {
    // A function static rather than a member, as it has to outlive the host whose end it guards.
    static std::shared_mutex mutex;
    return mutex;
}

// --- plugins ---------------------------------------------------------------------------------

void Host::setPluginLibrary(const std::string& name, std::filesystem::path path) {
    libraries_[lower(name)] = std::move(path);
}

// Returns "" on success, else the reason. Built-ins are looked up first, so one hides a library
// registered under the same name.
std::string Host::loadPlugin(const std::string& name) {
    const std::string key = lower(name);
    if (auto builtin = builtins_.find(key); builtin != builtins_.end()) {
        std::error_code error;
        const auto marker = options_.kordanePath / "plugins" / (name + ".dll");
        // The marker file stands for the installation. It is looked for under the name as the
        // caller spelled it, not under the lower-case key.
        if (!std::filesystem::exists(marker, error)) {
            return "plugin " + name + " is not installed (kpm_install " +
                   std::to_string(builtin->second.packageId) + " installs it)";
        }
        return loadPluginObject(key, builtin->second.makeEntry(), builtin->second.makePlugin());
    }
    auto it = libraries_.find(key);
    if (it == libraries_.end()) {
        return "no plugin named \"" + name + "\" is known to this host";
    }
    return loadPluginLibrary(key, it->second);
}

std::string Host::loadPluginObject(const std::string& name,
                                   std::shared_ptr<Kordane::Plugin::LoadedPlugin> entry,
                                   std::shared_ptr<Kordane::Plugin::KordanePlugin> plugin) {
    if (isLoaded(name)) {
        return "plugin " + name + " is already loaded";
    }
    PluginSlot slot;
    // library stays null for a plugin made in the process; detach then skips deleteMe and has
    // nothing to close.
    slot.name = lower(name);
    slot.entry = std::move(entry);
    slot.plugin = std::move(plugin);
    return attach(std::move(slot));
}

void Host::addBuiltinPlugin(const std::string& name, BuiltinPlugin plugin) {
    builtins_[lower(name)] = std::move(plugin);
}

std::string Host::installPackage(int packageId) {
    for (const auto& [key, builtin] : builtins_) {
        if (builtin.packageId != packageId) {
            continue;
        }
        // An entry is made just to read the plugin's class name, which gives the marker file its
        // spelling.
        const std::string name = builtin.makeEntry()->_details->className;
        const std::string package = std::to_string(packageId);
        const auto marker = options_.kordanePath / "plugins" / (name + ".dll");
        if (auto failed = writeWholeFile(marker, "installed by kpm_install " + package + "\n");
            !failed.empty()) {
            return "cannot install package " + package + " (" + name + "): " + failed;
        }
        log_.write("Installed package " + package + ": " + name);
        // A plugin already running counts as success. Otherwise the class name is passed on, not
        // the key, so that loadPlugin finds the marker just written even where file names are
        // case-sensitive.
        return isLoaded(key) ? std::string() : loadPlugin(name);
    }
    return "no plugin with package number " + std::to_string(packageId) + " is known";
}

// Null when the plugin is not loaded. A caller must drop its copy before the plugin is unloaded:
// the object's code, its destructor included, goes away with the library.
std::shared_ptr<Kordane::Plugin::KordanePlugin> Host::pluginObject(const std::string& name) const {
    std::lock_guard lock(pluginsMutex_);
    const PluginSlot* slot = findSlot(name);
    return slot ? slot->plugin : nullptr;
}

std::string Host::loadPluginLibrary(const std::string& name, const std::filesystem::path& path) {
    if (isLoaded(name)) {
        return "plugin " + name + " is already loaded";
    }
    const std::string shown = pathText(path);
    std::string reason;
    // library owns the handle until it moves into the slot, so each early return below closes it
    // again.
    auto library = DynamicLibrary::open(path, &reason);
    if (!library) {
        return "cannot load " + shown + ": " + reason;
    }
    if (std::string uncounted; !SocketSendCount::watch(*library, &uncounted)) {
        log().write("The sends of " + shown + " are not counted (" + uncounted +
                    "): the LiveSplit Server stand-in is asked after every tick.");
    }
    auto* record = static_cast<const PluginExportRecord*>(library->symbol("exports"));
    auto getPlugin = reinterpret_cast<GetPluginFn>(library->symbol("getPlugin"));
    auto deleteMe = reinterpret_cast<DeleteMeFn>(library->symbol("deleteMe"));
    // The two functions are looked up only to recognise a plugin; the calls themselves go through
    // the pointers in the record.
    if (record == nullptr || getPlugin == nullptr || deleteMe == nullptr) {
        return shown + " is not a Kordane plugin (it lacks exports, getPlugin or deleteMe)";
    }
    // Compared before getPluginFn is called, because a plugin built for another API may lay out
    // the shared classes differently.
    if (record->apiBuild != kKordaneApiBuild) {
        return shown + " was built for API " + std::to_string(record->apiBuild) +
               ", this host is " + std::to_string(kKordaneApiBuild);
    }
    std::shared_ptr<Kordane::Plugin::KordanePlugin>* owner = record->getPluginFn();
    if (owner == nullptr || !*owner) {
        return shown + " gave no plugin object";
    }
    PluginSlot slot;
    slot.name = name;
    slot.library = std::move(library);
    slot.entry = std::make_shared<Kordane::Plugin::LoadedPlugin>();
    slot.entry->_filename = name;
    // This points into the library's own memory, so it is valid only while the library is open;
    // detach clears it.
    slot.entry->_details = record;
    slot.plugin = *owner;
    return attach(std::move(slot));
}

std::string Host::attach(PluginSlot slot) {
    // Copied because slot is moved into plugins_ below, while the name is still needed for
    // lookups.
    std::string name = slot.name;
    {
        std::lock_guard frame(frameMutex_);
        std::lock_guard lock(pluginsMutex_);
        // Each load gets a new number, even for the same plugin name. Hooks, timeouts and
        // variables are filed under it, which lets detach remove exactly what this load
        // registered.
        slot.owner = nextOwner_++;
        slot.plugin->cvarManager = std::make_shared<CVarManagerWrapper>(slot.owner);
        slot.plugin->gameWrapper = std::make_shared<GameWrapper>(slot.owner);
        slot.window = dynamic_cast<Kordane::Plugin::PluginWindow*>(slot.plugin.get());
        if (slot.window != nullptr) {
            slot.window->AttachImGuiContext(overlay_->handle());
        }
        plugins_.push_back(std::move(slot));
    }
    std::string failure;
    {
        // Locals are destroyed in reverse order: the plugin copy goes first, then the frame lock,
        // then the scope. An unload that onLoad asked for therefore starts with neither still
        // held.
        CallbackScope scope(*this);
        std::lock_guard frame(frameMutex_);
        auto plugin = findSlot(name)->plugin;
        try {
            plugin->onLoad();
        } catch (const std::exception& error) {
            failure = std::string("onLoad failed: ") + error.what();
        } catch (...) {
            failure = "onLoad failed";
        }
    }
    if (!failure.empty()) {
        // onLoad may have registered hooks or variables before it threw, so a failed load is taken
        // down like a normal one. Inside an outer callback this is only queued; the failure is
        // returned either way.
        unloadPlugin(name);
        return failure;
    }
    {
        CallbackScope scope(*this);
        // Done after onLoad, when the plugin's change handlers exist. They run here, hence the
        // scope.
        cvars_.applySaved(ownerOf(name));
    }
    const auto* details = findSlot(name)->entry->_details;
    log_.write("Loaded plugin " + name +
               (details ? std::string(" (") + details->displayName + " " + details->version + ")"
                        : std::string()));
    return {};
}

// An empty result means unloaded or queued. Within a callback the plugin may be on the call stack,
// and closing its library would pull the code from under it.
std::string Host::unloadPlugin(const std::string& name) {
    {
        std::lock_guard lock(pluginsMutex_);
        if (findSlot(name) == nullptr) {
            return "plugin " + name + " is not loaded";
        }
        if (callbackDepth_ > 0 || !onGameThread()) {
            pendingUnloads_.push_back(lower(name));
            return {};
        }
    }
    PluginSlot slot;
    {
        std::lock_guard frame(frameMutex_);
        std::lock_guard lock(pluginsMutex_);
        auto it = std::find_if(plugins_.begin(), plugins_.end(),
                               [&](const PluginSlot& s) { return s.name == lower(name); });
        // The slot leaves plugins_ before onUnload runs, so from then on lookups and new frames no
        // longer find the plugin.
        slot = std::move(*it);
        plugins_.erase(it);
    }
    detach(slot);
    log_.write("Unloaded plugin " + slot.name);
    return {};
}

void Host::detach(PluginSlot& slot) {
    // No frame runs until the library is gone: a frame copies the plugin's drawables and calls
    // its window, and both are code of the library.
    std::lock_guard frame(frameMutex_);
    {
        CallbackScope scope(*this);
        // An open window hears that it closes before onUnload, while the plugin is still whole.
        if (slot.window != nullptr && slot.windowOpen) {
            slot.window->WindowClosed();
        }
        try {
            slot.plugin->onUnload();
        } catch (...) {
            log_.write("error: onUnload of " + slot.name + " threw; unloading anyway");
        }
    }
    // Everything the plugin handed the host is code of its library: drop it all before the
    // library goes away.
    hooks_.removeOwner(slot.owner);
    scheduler_.removeOwner(slot.owner);
    notifiers_.removeOwner(slot.owner);
    cvars_.removeOwner(slot.owner);
    // window is a bare pointer into the plugin object, so it is cleared before the object can go.
    slot.window = nullptr;
    slot.plugin.reset();
    if (slot.library != nullptr) {
        // deleteMe is code of the library and has to run before the library closes, after the host
        // has given up its own reference to the plugin.
        if (auto deleteMe = slot.entry->_details->deleteMeFn) {
            deleteMe();
        }
        // loadedPlugins hands out shared entries that can outlive the slot; without this they
        // would point into unmapped memory.
        slot.entry->_details = nullptr;
        slot.library.reset();
    }
}

void Host::runPendingUnloads() {
    std::vector<std::string> pending;
    {
        std::lock_guard lock(pluginsMutex_);
        // Another thread may have entered a callback since the last scope ended; the queue then
        // waits for the next chance.
        if (callbackDepth_ > 0) {
            return;
        }
        pending.swap(pendingUnloads_);
    }
    for (const auto& name : pending) {
        // A name can be queued twice, for example by two callbacks of one tick; the second is
        // skipped here.
        if (isLoaded(name)) {
            unloadPlugin(name);
        }
    }
}

// The pointer is good only until plugins_ next changes. Some callers already hold pluginsMutex_,
// so it must stay a mutex that its holder can lock again.
PluginSlot* Host::findSlot(const std::string& name) {
    std::lock_guard lock(pluginsMutex_);
    const std::string key = lower(name);
    for (auto& slot : plugins_) {
        if (slot.name == key) {
            return &slot;
        }
    }
    return nullptr;
}

const PluginSlot* Host::findSlot(const std::string& name) const {
    return const_cast<Host*>(this)->findSlot(name);
}

bool Host::isLoaded(const std::string& name) const {
    return findSlot(name) != nullptr;
}

// Gives 0 for a plugin that is not loaded, which is also the host's own owner number.
int Host::ownerOf(const std::string& name) const {
    const PluginSlot* slot = findSlot(name);
    return slot == nullptr ? 0 : slot->owner;
}

std::vector<std::shared_ptr<Kordane::Plugin::LoadedPlugin>> Host::loadedPlugins() const {
    std::lock_guard lock(pluginsMutex_);
    std::vector<std::shared_ptr<Kordane::Plugin::LoadedPlugin>> result;
    for (const auto& slot : plugins_) {
        result.push_back(slot.entry);
    }
    return result;
}

bool Host::toggleMenu(const std::string& menuName) {
    Kordane::Plugin::PluginWindow* window = nullptr;
    bool open = false;
    {
        std::lock_guard lock(pluginsMutex_);
        for (auto& slot : plugins_) {
            if (slot.window != nullptr && slot.window->MenuName() == menuName) {
                slot.windowOpen = !slot.windowOpen;
                window = slot.window;
                open = slot.windowOpen;
                break;
            }
        }
    }
    if (window == nullptr) {
        return false;
    }
    // The flag was flipped under the lock, but the window is called after its release. The scope
    // makes an unload requested by the window wait until the call returns.
    CallbackScope scope(*this);
    open ? window->WindowOpened() : window->WindowClosed();
    return true;
}

bool Host::isWindowOpen(const std::string& menuName) const {
    std::lock_guard lock(pluginsMutex_);
    for (const auto& slot : plugins_) {
        if (slot.window != nullptr && slot.window->MenuName() == menuName) {
            return slot.windowOpen;
        }
    }
    return false;
}

std::string Host::windowTitle(const std::string& menuName) const {
    std::lock_guard lock(pluginsMutex_);
    for (const auto& slot : plugins_) {
        if (slot.window != nullptr && slot.window->MenuName() == menuName) {
            return slot.window->MenuTitle();
        }
    }
    return {};
}

void Host::setWindowOpen(const std::string& menuName, bool open) {
    // Toggles only on a change, so a window is not told twice that it opened. An unknown menu name
    // reads as closed, and toggleMenu then does nothing.
    if (isWindowOpen(menuName) != open) {
        toggleMenu(menuName);
    }
}

// --- the game --------------------------------------------------------------------------------

void Host::enterMap(const std::string& map, GameMode mode) {
    // Any earlier game is reported destroyed first, and the new match exists before its init
    // event, so hooks on either event find the game they are told about.
    leaveGame();
    world_.enterMatch(map, mode);
    reportPost(events::kSoccarInitGame);
}

void Host::enterTutorial(const std::string& kind) {
    leaveGame();
    world_.enterMatch("tutorial" + kind, GameMode::Tutorial);
    reportPost(events::kTutorialPostBeginPlay);
}

void Host::leaveGame() {
    bool tutorial = false;
    {
        std::lock_guard lock(world_.mutex());
        if (!world_.inGame()) {
            return;
        }
        // Read before the report, because the event to send depends on the mode and hooks run
        // without the world lock.
        tutorial = world_.match()->mode == GameMode::Tutorial;
    }
    // The game reports the destruction while the game event still exists.
    reportPost(tutorial ? events::kTutorialDestroyed : events::kSoccarDestroyed);
    world_.leave();
}

void Host::reportPost(const std::string& eventName) {
    CallbackScope scope(*this);
    // The handlers are copies, so one may add or remove hooks while the loop runs; the change
    // counts from the next event.
    for (auto& handler : hooks_.postHandlers(eventName)) {
        handler(eventName);
    }
}

void Host::runCarInput() {
    // Handles are kept instead of pointers, since a hook may remove a car. Each car is looked up
    // again under the lock before it is read or written.
    std::vector<Handle> cars;
    {
        std::lock_guard lock(world_.mutex());
        for (Car* car : world_.cars()) {
            cars.push_back(car->handle);
        }
    }
    const std::string name = events::kSetVehicleInput;
    // The scope first: an unload that waits for it runs as it ends, and closes the library, so
    // the copies of the hooks (the plugin's code) must be gone by then.
    CallbackScope scope(*this);
    // The hooks of this tick, taken once for all its cars.
    const auto before = hooks_.preHandlers(name);
    const auto after = hooks_.postHandlers(name);
    for (Handle handle : cars) {
        ControllerInput input;
        {
            std::lock_guard lock(world_.mutex());
            Car* car = world_.findCar(handle);
            if (car == nullptr) {
                continue;
            }
            // Hooks work on a copy. If held has throttle 1 and a hook sets steer to 0.5, lastUsed
            // gets both values while held keeps its old steer.
            input = car->held;
        }
        for (const auto& handler : before) {
            handler(handle, &input, name);
        }
        {
            std::lock_guard lock(world_.mutex());
            if (Car* car = world_.findCar(handle)) {
                car->lastUsed = input;
            }
        }
        for (const auto& handler : after) {
            handler(name);
        }
    }
}

void Host::tick() {
    // Called with true as a tick begins and with false when it is done, around all plugin work of
    // the tick.
    if (betweenTicks_) {
        betweenTicks_(true);
    }
    if (options_.realtime) {
        if (ticks_ == 0) {
            realtimeStart_ = std::chrono::steady_clock::now();
        }
        // The deadline is counted from the first tick, not from the previous one, so a late tick
        // does not push back those after it.
        std::this_thread::sleep_until(
            realtimeStart_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(now())));
    }
    processGameCommands();
    runCarInput();
    world_.advance(static_cast<float>(kTickSeconds), gameSpeed(), gravity());
    ++ticks_;
    {
        CallbackScope scope(*this);
        // The small margin lets a timeout fire on its own tick when rounding puts its due time a
        // hair above now().
        for (auto& action : scheduler_.takeDueTimeouts(now() + 1e-9)) {
            action();
        }
    }
    // Runs after the timeouts, so what they queue is still done in this tick. Actions queued by
    // these actions wait for the next one.
    runQueued();
    // ticks_ has already been raised, so frames come after ticks 2, 4, 6 and so on.
    if (options_.framesOnGameThread && ticks_ % 2 == 0) {
        drawFrame();
    }
    if (betweenTicks_) {
        betweenTicks_(false);
    }
}

void Host::runQueued() {
    CallbackScope scope(*this);
    for (auto& action : scheduler_.takeQueued()) {
        action();
    }
}

float Host::gravity() const {
    // Read anew at each tick, so a change to the variable acts from the next world step. The
    // fallback repeats the registered default.
    return cvarFloatValue(cvars_.value(cvars_.find(kGravityCvar)).value_or("-650"));
}

float Host::gameSpeed() const {
    return cvarFloatValue(cvars_.value(cvars_.find(kGameSpeedCvar)).value_or("1"));
}

void Host::gameCommand(const std::string& line) {
    log_.write("[game] " + line);
    std::lock_guard lock(gameCommandsMutex_);
    // Kept in two lists: takeGameCommands empties this one for whoever inspects the commands,
    // without taking them from the tick that carries them out.
    gameCommandsSeen_.push_back(line);
    gameCommandsPending_.push_back(line);
}

std::vector<std::string> Host::takeGameCommands() {
    std::lock_guard lock(gameCommandsMutex_);
    return std::exchange(gameCommandsSeen_, {});
}

void Host::processGameCommands() {
    std::vector<std::string> pending;
    {
        std::lock_guard lock(gameCommandsMutex_);
        // The lock is not held while commands run. A command sent by a hook during this loop goes
        // into the fresh list and is handled at the next tick.
        pending.swap(gameCommandsPending_);
    }
    for (const auto& line : pending) {
        if (line == kReloadCommand) {
            bool inSoccar = false;
            {
                std::lock_guard lock(world_.mutex());
                inSoccar = world_.inGame() && world_.match()->mode != GameMode::Tutorial;
            }
            if (!inSoccar) {
                log_.write("[game] servertravel: no map to reload");
                continue;
            }
            reportPost(events::kSoccarDestroyed);
            world_.reloadMatch();
            reportPost(events::kSoccarInitGame);
        } else if (line == std::string(kTutorialPrefix) + "Basic") {
            enterTutorial("basic");
        } else if (line == std::string(kTutorialPrefix) + "Advanced") {
            enterTutorial("advanced");
        } else {
            log_.write("[game] not understood: " + line);
        }
    }
}

// --- overlay ---------------------------------------------------------------------------------

void Host::drawFrame() {
    drawFrame(nullptr);
}

std::string Host::drawFrameReadingText() {
    std::string text;
    drawFrame(&text);
    return text;
}

void Host::drawFrame(std::string* windowText) {
    // Held for the whole frame, so that no plugin is detached while its drawables or window are in
    // use.
    std::lock_guard frame(frameMutex_);
    std::vector<Kordane::Plugin::PluginWindow*> windows;
    {
        std::lock_guard lock(pluginsMutex_);
        for (auto& slot : plugins_) {
            if (slot.window != nullptr && slot.windowOpen) {
                windows.push_back(slot.window);
            }
        }
    }
    CallbackScope scope(*this);
    overlay_->beginFrame();
    // Gives each frame its own canvas handle: a frame count of 3 makes 0x6a0000030. It returns to
    // 0 once the drawables are done.
    canvas_ = 0x6a0000000 + overlay_->frameCount() * 0x10;
    for (auto& drawable : hooks_.drawables()) {
        drawable(CanvasWrapper(canvas_));
    }
    canvas_ = 0;
    consoleWindow_->draw();
    for (auto* window : windows) {
        // A window the overlay shows for the first time gets a comfortable size.
        ImGui::SetNextWindowSize(ImVec2(Overlay::kPluginWindowWidth, Overlay::kPluginWindowHeight),
                                 ImGuiCond_FirstUseEver);
        if (windowText == nullptr) {
            window->DrawWindow();
            continue;
        }
        // Dear ImGui's text log ends with the window (the first End of a window that is not a
        // child region) and hands what it wrote to the clipboard: here, to windowText. Depth
        // 0: the log opens no tree node that the user left closed.
        ImGuiIO& io = ImGui::GetIO();
        const auto setClipboard = io.SetClipboardTextFn;
        void* const clipboard = io.ClipboardUserData;
        // The lambda captures nothing, as ImGui takes a plain function pointer; the target string
        // travels through ClipboardUserData. Text is appended, so several open windows end up in
        // one string.
        io.SetClipboardTextFn = [](void* text, const char* logged) {
            *static_cast<std::string*>(text) += logged;
            *static_cast<std::string*>(text) += "\n";
        };
        io.ClipboardUserData = windowText;
        ImGui::LogBegin(ImGuiLogType_Clipboard, 0);
        window->DrawWindow();
        // If the window drew without ending the log, it is finished here, while the clipboard
        // function still leads to windowText.
        if (ImGui::GetCurrentContext()->LogEnabled) {
            ImGui::LogFinish();
        }
        io.SetClipboardTextFn = setClipboard;
        io.ClipboardUserData = clipboard;
    }
    overlay_->endFrame();
}

// --- threads ---------------------------------------------------------------------------------

void Host::executeCommand(const std::string& line, int owner) {
    if (onGameThread()) {
        console_->execute(line);
        return;
    }
    // The line is captured by value because the caller's string may be gone by the time runQueued
    // gets to it. Filed under owner, a waiting command falls under the scheduler clean-up when
    // that plugin is unloaded.
    scheduler_.addQueued(owner, [this, line] { console_->execute(line); });
}

}  // namespace emu
