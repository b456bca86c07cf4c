// The game wrapper: hooks, scheduling and the game's current state, served by the host.
#include "host/GameWrapper.h"

#include "../GameEvents.h"
#include "SdkAccess.h"

using emu::GameMode;
using emu::Host;
using emu::World;
using emu::sdk::withWorld;

namespace {

// The plugin manager is no object of the World, so it gets this fixed handle, which its liveness
// check below compares against.
constexpr std::uintptr_t kPluginManagerHandle = 0x4b0000010;

}  // namespace

void GameWrapper::HookEventPost(const std::string& eventName, EventHandler handler) {
    // An empty handler is dropped. A real one is stored under owner_, like the other registrations
    // here.
    if (Host* host = Host::current(); host != nullptr && handler) {
        host->hooks().addPost(owner_, eventName, std::move(handler));
    }
}

void GameWrapper::HookEventWithCallerRaw(const std::string& eventName, CallerEventHandler handler) {
    if (Host* host = Host::current(); host != nullptr && handler) {
        // Registered as a pre hook, where HookEventPost() adds a post hook for the event.
        host->hooks().addPre(owner_, eventName, std::move(handler));
    }
}

void GameWrapper::RegisterDrawable(DrawableHandler handler) {
    if (Host* host = Host::current(); host != nullptr && handler) {
        host->hooks().addDrawable(owner_, std::move(handler));
    }
}

// The delay is turned into an absolute time on the host's clock: 0.5 seconds asked for at 10.0 is
// due at 10.5.
void GameWrapper::SetTimeout(GameHandler handler, float delaySeconds) {
    Host* host = Host::current();
    if (host == nullptr || !handler) {
        return;
    }
    // The handler gets a wrapper of the host's own, so it never depends on the caller's
    // wrapper still existing when the timeout runs.
    host->scheduler().addTimeout(owner_, host->now() + delaySeconds,
                                 [owner = owner_, handler = std::move(handler)] {
                                     GameWrapper game(owner);
                                     // The pointer is good only during this call, as the wrapper
                                     // is a local of the closure; a handler must not keep it.
                                     handler(&game);
                                 });
}

void GameWrapper::Execute(GameHandler handler) {
    Host* host = Host::current();
    if (host == nullptr || !handler) {
        return;
    }
    // Owner and handler are captured by value, not through `this`, so the queued work does not
    // need the calling wrapper to survive.
    host->scheduler().addQueued(owner_, [owner = owner_, handler = std::move(handler)] {
        GameWrapper game(owner);
        handler(&game);
    });
}

// Goes to the simulated game, unlike CVarManagerWrapper::executeCommand(), which hands its text to
// the host's own command handling.
void GameWrapper::ExecuteUnrealCommand(const std::string& command) {
    if (Host* host = Host::current()) {
        host->gameCommand(command);
    }
}

CarWrapper GameWrapper::GetLocalCar() {
    return withWorld(CarWrapper(0), [](World& w) {
        auto* car = w.localCar();
        // The wrapper takes the handle and not the Car pointer, since it is used after the lock is
        // released.
        return CarWrapper(car ? car->handle : 0);
    });
}

ServerWrapper GameWrapper::GetGameEventAsServer() {
    return withWorld(ServerWrapper(0), [](World& w) {
        // Uses the same mode rule as ServerWrapper::namesLiveObject(), so a client gets a null
        // server instead of one that fails later.
        if (!w.inGame() || w.match()->mode == GameMode::Client) {
            return ServerWrapper(0);
        }
        return ServerWrapper(w.match()->event);
    });
}

SequenceWrapper GameWrapper::GetMainSequence() {
    return withWorld(SequenceWrapper(0), [](World& w) {
        // The sequence has its own handle, distinct from the event's; outside a game it is 0.
        return SequenceWrapper(w.inGame() ? w.match()->sequence : 0);
    });
}

PluginManagerWrapper GameWrapper::GetPluginManager() {
    // Needs only a running host, not a match, so plugins can be listed outside a game.
    return PluginManagerWrapper(Host::current() ? kPluginManagerHandle : 0);
}

std::filesystem::path GameWrapper::GetKordanePath() {
    Host* host = Host::current();
    return host ? host->kordanePath() : std::filesystem::path();
}

bool GameWrapper::IsInFreeplay() {
    return withWorld(false,
                     [](World& w) { return w.inGame() && w.match()->mode == GameMode::Freeplay; });
}

bool PluginManagerWrapper::namesLiveObject() const {
    // The host is checked as well as the handle, so a wrapper kept after the host is gone turns
    // null.
    return Host::current() != nullptr && memory_address == kPluginManagerHandle;
}

std::vector<std::shared_ptr<Kordane::Plugin::LoadedPlugin>> PluginManagerWrapper::GetLoadedPlugins()
    const {
    // A wrapper that is not null implies a current host, which the last line relies on when it
    // uses Host::current() unchecked.
    if (IsNull()) {
        return {};
    }
    return Host::current()->loadedPlugins();
}

bool CanvasWrapper::namesLiveObject() const {
    Host* host = Host::current();
    // A canvas is live only while it is the host's current one, so a wrapper kept for later turns
    // null when the host moves on.
    return host != nullptr && host->currentCanvas() == memory_address;
}

Vector2 CanvasWrapper::GetSize() const {
    if (IsNull()) {
        return {};
    }
    // The size is fixed, whatever is drawn on; a null canvas gives an empty Vector2 instead.
    return {1280, 800};
}
