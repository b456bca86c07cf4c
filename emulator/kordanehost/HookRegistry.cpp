/*
 * Keeps three lists of handlers, post hooks, pre hooks and drawables, behind one mutex. Handlers
 * go in with the number of their owner, come out as copies in registration order, and are dropped
 * together when that owner is removed. Because callers run copies without the lock, a handler may
 * itself add or remove hooks.
 */
#include "HookRegistry.h"

#include <algorithm>

namespace emu {

void HookRegistry::addPost(int owner, const std::string& eventName,
                           GameWrapper::EventHandler handler) {
    std::lock_guard lock(mutex_);
    // Nothing is checked for duplicates: a handler added twice is called twice.
    post_.push_back({owner, eventName, std::move(handler)});
}

void HookRegistry::addPre(int owner, const std::string& eventName,
                          GameWrapper::CallerEventHandler handler) {
    std::lock_guard lock(mutex_);
    pre_.push_back({owner, eventName, std::move(handler)});
}

void HookRegistry::addDrawable(int owner, GameWrapper::DrawableHandler handler) {
    std::lock_guard lock(mutex_);
    // Drawables belong to no event, so their name stays empty.
    drawables_.push_back({owner, {}, std::move(handler)});
}

std::vector<GameWrapper::EventHandler> HookRegistry::postHandlers(
    const std::string& eventName) const {
    std::lock_guard lock(mutex_);
    // The copies stay callable after removeOwner. Whoever holds them must drop them before the
    // owner's library is closed, as they are code of that library.
    std::vector<GameWrapper::EventHandler> result;
    for (const auto& entry : post_) {
        if (entry.eventName == eventName) {
            result.push_back(entry.handler);
        }
    }
    return result;
}

std::vector<GameWrapper::CallerEventHandler> HookRegistry::preHandlers(
    const std::string& eventName) const {
    std::lock_guard lock(mutex_);
    std::vector<GameWrapper::CallerEventHandler> result;
    for (const auto& entry : pre_) {
        if (entry.eventName == eventName) {
            result.push_back(entry.handler);
        }
    }
    return result;
}

std::vector<GameWrapper::DrawableHandler> HookRegistry::drawables() const {
    std::lock_guard lock(mutex_);
    std::vector<GameWrapper::DrawableHandler> result;
    for (const auto& entry : drawables_) {
        result.push_back(entry.handler);
    }
    return result;
}

void HookRegistry::removeOwner(int owner) {
    // One lock covers all three lists, so no reader finds an owner half removed. The handlers are
    // destroyed under it, and since mutex_ is not recursive, the destructor of something they
    // captured must not call the registry.
    std::lock_guard lock(mutex_);
    auto owned = [owner](const auto& entry) { return entry.owner == owner; };
    std::erase_if(post_, owned);
    std::erase_if(pre_, owned);
    std::erase_if(drawables_, owned);
}

std::size_t HookRegistry::countOwnedBy(int owner) const {
    std::lock_guard lock(mutex_);
    // The generic parameter lets one test serve three different entry types.
    auto owned = [owner](const auto& entry) { return entry.owner == owner; };
    return std::count_if(post_.begin(), post_.end(), owned) +
           std::count_if(pre_.begin(), pre_.end(), owned) +
           std::count_if(drawables_.begin(), drawables_.end(), owned);
}

std::vector<std::string> HookRegistry::describeOwnedBy(int owner) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    for (const auto& entry : pre_) {
        if (entry.owner == owner) {
            lines.push_back("before " + entry.eventName);
        }
    }
    for (const auto& entry : post_) {
        if (entry.owner == owner) {
            lines.push_back("after " + entry.eventName);
        }
    }
    for (const auto& entry : drawables_) {
        if (entry.owner == owner) {
            lines.push_back("drawable");
        }
    }
    return lines;
}

}  // namespace emu
