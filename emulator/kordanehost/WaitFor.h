//! How a check waits for what other threads do: polling, for a bounded time.
#pragma once

#include <chrono>
#include <thread>

namespace emu {

// How long a check waits for the plugin's and the stand-ins' threads.
inline constexpr auto kWaitForOtherThreads = std::chrono::seconds(2);

// Polls until done() holds or the wait is over; the game does not advance meanwhile.
template <typename Done>
bool waitFor(Done done) {
    constexpr auto kPollInterval = std::chrono::milliseconds(2);
    const auto until = std::chrono::steady_clock::now() + kWaitForOtherThreads;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= until) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return true;
}

}  // namespace emu
