/*
 * Converts game ticks to and from LiveSplit's time text and keeps the clock of one run. That clock
 * is a start tick, not a running total: Start and Adopt set it, Resume moves it forward over a
 * pause, and Stop clears it. Heard separately records the tick and connection on which LiveSplit
 * was last given a time.
 */
#include "RunGameTime.h"

#include <cstdio>

namespace {

// In LiveSplit's units of 100 ns, as its times are kept.
constexpr int64_t kUnitsPerSecond = 10'000'000;

// Reads one field of digits; false when there is none.
bool ReadNumber(std::string_view& text, int64_t& value, std::size_t* digits = nullptr) {
    std::size_t length = 0;
    value = 0;
    // Twelve digits at most keep value from overflowing; a longer field leaves digits behind,
    // which makes TicksOfTimeText reject the text.
    while (length < text.size() && text[length] >= '0' && text[length] <= '9' && length < 12) {
        value = value * 10 + (text[length] - '0');
        ++length;
    }
    if (digits != nullptr) {
        *digits = length;
    }
    text.remove_prefix(length);
    return length > 0;
}

}  // namespace

std::string_view RunGameTime::SetGameTimeLine(int64_t ticks, LineBuffer& buffer) {
    // 1/120 s is 83333.3 units, rounded to the nearest.
    const bool negative = ticks < 0;
    // The sign is printed apart from the magnitude, since -1 tick has 0 whole seconds and would
    // lose its minus; it gives -0.0083333.
    const int64_t magnitude = negative ? -ticks : ticks;
    const int64_t units = (magnitude * kUnitsPerSecond + kTicksPerSecond / 2) / kTicksPerSecond;
    const int length =
        std::snprintf(buffer.data(), buffer.size(), "setgametime %s%lld.%07lld",
                      negative ? "-" : "", static_cast<long long>(units / kUnitsPerSecond),
                      static_cast<long long>(units % kUnitsPerSecond));
    return {buffer.data(), static_cast<std::size_t>(length)};
}

std::optional<int64_t> RunGameTime::TicksOfTimeText(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    // Up to three fields before the seconds' fraction: [d.]h:m:s, m:s or s.
    int64_t fields[3] = {0, 0, 0};
    int count = 0;
    int64_t days = 0;
    for (;;) {
        int64_t value = 0;
        if (count == 3 || !ReadNumber(text, value)) {
            return std::nullopt;
        }
        // A dot ends a day count only when a colon follows later: 1.02:03:04 holds one day, 3.5 a
        // fraction.
        if (count == 0 && text.size() > 1 && text.front() == '.' && text.find(':') != text.npos) {
            days = value;
            text.remove_prefix(1);
            continue;
        }
        fields[count++] = value;
        if (text.empty() || text.front() != ':') {
            break;
        }
        text.remove_prefix(1);
    }
    int64_t fraction = 0;
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
        std::size_t digits = 0;
        if (!ReadNumber(text, fraction, &digits) || digits > 7) {
            return std::nullopt;
        }
        // Scales to seven digits, so .5 becomes 5000000 units.
        for (; digits < 7; ++digits) {
            fraction *= 10;
        }
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    int64_t seconds = 0;
    for (int i = 0; i < count; ++i) {
        seconds = seconds * 60 + fields[i];
    }
    seconds += days * 86400;
    const int64_t units = seconds * kUnitsPerSecond + fraction;
    const int64_t ticks = (units * kTicksPerSecond + kUnitsPerSecond / 2) / kUnitsPerSecond;
    return negative ? -ticks : ticks;
}

void RunGameTime::Start(int64_t tick, std::uint64_t connection) {
    startTick = tick;
    pausedAt.reset();
    Heard(tick, connection);
}

// Counts back to a start nobody saw: at tick 5000 with 1200 ticks gone, the run starts at 3800.
void RunGameTime::Adopt(int64_t tick, int64_t ticksSoFar) {
    startTick = tick - ticksSoFar;
    pausedAt.reset();
    lastHeard = tick;
    heardOn = 0;
}

void RunGameTime::Stop() {
    startTick.reset();
    pausedAt.reset();
}

void RunGameTime::Pause(int64_t tick) {
    // Each poll that finds LiveSplit paused calls this again, so only the first tick may count.
    if (Running() && !pausedAt) {
        pausedAt = tick;
    }
}

void RunGameTime::Resume(int64_t tick) {
    // Started at 1000, paused at 1600, resumed at 1900: the start moves to 1300 and the run still
    // stands at 600 ticks.
    if (pausedAt) {
        *startTick += tick - *pausedAt;
        pausedAt.reset();
    }
}

void RunGameTime::Heard(int64_t tick, std::uint64_t connection) {
    lastHeard = tick;
    heardOn = connection;
}
