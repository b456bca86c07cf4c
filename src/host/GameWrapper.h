//! The host's view of the running game and its scheduling services.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "CanvasWrapper.h"
#include "CarWrapper.h"
#include "HostApi.h"
#include "PluginManagerWrapper.h"
#include "SequenceWrapper.h"
#include "ServerWrapper.h"

class KORDANE_API GameWrapper {
  public:
    using EventHandler = std::function<void(std::string eventName)>;
    using CallerEventHandler =
        std::function<void(std::uintptr_t caller, void* params, std::string eventName)>;
    using DrawableHandler = std::function<void(CanvasWrapper canvas)>;
    using GameHandler = std::function<void(GameWrapper* game)>;

    explicit GameWrapper(int owner) : owner_(owner) {}

    // Every registration below belongs to the plugin that owns this wrapper and is removed
    // by the host when that plugin unloads.

    // handler runs on the game thread after every call of the named game function.
    void HookEventPost(const std::string& eventName, EventHandler handler);
    // handler runs on the game thread before every call of the named game function, with
    // the calling object and the call's argument block, which it may change.
    template <typename T>
    void HookEventWithCaller(
        const std::string& eventName,
        std::function<void(T caller, void* params, std::string eventName)> handler) {
        HookEventWithCallerRaw(
            eventName,
            [handler = std::move(handler)](std::uintptr_t caller, void* params, std::string name) {
                handler(T(caller), params, std::move(name));
            });
    }
    void HookEventWithCallerRaw(const std::string& eventName, CallerEventHandler handler);
    // handler runs once per rendered frame, in the overlay's drawing.
    void RegisterDrawable(DrawableHandler handler);
    // handler runs once on the game thread after delaySeconds of game time.
    void SetTimeout(GameHandler handler, float delaySeconds);
    // handler runs once on the game thread, at the end of the current or the next tick. Safe
    // to call from any thread.
    void Execute(GameHandler handler);
    // Hands a line to the game's own console.
    void ExecuteUnrealCommand(const std::string& command);

    CarWrapper GetLocalCar();
    // Null outside a game and when this side is not the game's server.
    ServerWrapper GetGameEventAsServer();
    SequenceWrapper GetMainSequence();
    PluginManagerWrapper GetPluginManager();
    // The host's folder; it holds the "plugins" folder.
    std::filesystem::path GetKordanePath();
    bool IsInFreeplay();

    int owner() const { return owner_; }

  private:
    int owner_;
};
