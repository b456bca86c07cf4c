//! How the SDK wrappers reach the live host and its world.
#pragma once

#include <mutex>

#include "../Host.h"

namespace emu::sdk {

// Runs fn(world) under the world's lock, or returns fallback when no host is running.
template <typename R, typename Fn>
R withWorld(R fallback, Fn fn) {
    Host* host = Host::current();
    if (host == nullptr) {
        return fallback;
    }
    std::lock_guard lock(host->world().mutex());
    return fn(host->world());
}

template <typename Fn>
void withWorld(Fn fn) {
    Host* host = Host::current();
    if (host == nullptr) {
        return;
    }
    std::lock_guard lock(host->world().mutex());
    fn(host->world());
}

}  // namespace emu::sdk
