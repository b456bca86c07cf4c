/*
 * Keeps plugin commands in one mutex-guarded list, in registration order, with at most one entry
 * per name. The owner number lets a plugin's commands be listed and removed together.
 */
#include "NotifierRegistry.h"

namespace emu {

void NotifierRegistry::add(int owner, const std::string& name,
                           CVarManagerWrapper::NotifierHandler handler) {
    std::lock_guard lock(mutex_);
    // The old entry goes whoever owned it, and the new one joins the end of the order.
    std::erase_if(entries_, [&](const Entry& entry) { return entry.name == name; });
    entries_.push_back({owner, name, std::move(handler)});
}

std::optional<CVarManagerWrapper::NotifierHandler> NotifierRegistry::find(
    const std::string& name) const {
    std::lock_guard lock(mutex_);
    for (const auto& entry : entries_) {
        if (entry.name == name) {
            // A copy, so the caller runs it without holding the mutex.
            return entry.handler;
        }
    }
    return std::nullopt;
}

void NotifierRegistry::removeOwner(int owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [owner](const Entry& entry) { return entry.owner == owner; });
}

std::vector<std::string> NotifierRegistry::namesOwnedBy(int owner) const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& entry : entries_) {
        if (entry.owner == owner) {
            names.push_back(entry.name);
        }
    }
    return names;
}

}  // namespace emu
