//! Registered game-function hooks and drawables, each owned by the plugin that made it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "host/GameWrapper.h"

namespace emu {

// Thread-safe. Callers take copies of the handlers and call them outside the lock.
class HookRegistry {
  public:
    void addPost(int owner, const std::string& eventName, GameWrapper::EventHandler handler);
    void addPre(int owner, const std::string& eventName, GameWrapper::CallerEventHandler handler);
    void addDrawable(int owner, GameWrapper::DrawableHandler handler);

    std::vector<GameWrapper::EventHandler> postHandlers(const std::string& eventName) const;
    std::vector<GameWrapper::CallerEventHandler> preHandlers(const std::string& eventName) const;
    std::vector<GameWrapper::DrawableHandler> drawables() const;

    void removeOwner(int owner);
    std::size_t countOwnedBy(int owner) const;
    // "before NAME" / "after NAME" for each hook of the owner, then "drawable" for each
    // drawable, in registration order.
    std::vector<std::string> describeOwnedBy(int owner) const;

  private:
    template <typename Handler>
    struct Entry {
        int owner;
        std::string eventName;
        Handler handler;
    };

    mutable std::mutex mutex_;
    std::vector<Entry<GameWrapper::EventHandler>> post_;
    std::vector<Entry<GameWrapper::CallerEventHandler>> pre_;
    std::vector<Entry<GameWrapper::DrawableHandler>> drawables_;
};

}  // namespace emu
