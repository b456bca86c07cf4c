#include "RunGameTime.h"

#include <cstdio>

std::string_view RunGameTime::SetGameTimeLine(int64_t ticks, LineBuffer& buffer) {
    // In LiveSplit's units of 100 ns, rounded to the nearest: 1/120 s is 83333.3 of them.
    constexpr int64_t kUnitsPerSecond = 10'000'000;
    const bool negative = ticks < 0;
    const int64_t magnitude = negative ? -ticks : ticks;
    const int64_t units = (magnitude * kUnitsPerSecond + kTicksPerSecond / 2) / kTicksPerSecond;
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "setgametime %s%lld.%07lld",
                      negative ? "-" : "", static_cast<long long>(units / kUnitsPerSecond),
                      static_cast<long long>(units % kUnitsPerSecond));
    return {buffer.data(), static_cast<std::size_t>(length)};
}

void RunGameTime::Start(int64_t tick, std::uint64_t connection) {
    startTick = tick;
    Heard(tick, connection);
}

void RunGameTime::Heard(int64_t tick, std::uint64_t connection) {
    lastHeard = tick;
    heardOn = connection;
}
