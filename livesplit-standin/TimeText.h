//! Times as LiveSplit's server reads and writes them, and as the stand-in prints its table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace livesplit {

// LiveSplit keeps times as .NET TimeSpans: whole units of 100 ns.
using Duration = std::int64_t;
constexpr Duration kUnitsPerSecond = 10'000'000;

Duration toDuration(double seconds);
double toSeconds(Duration duration);

// A time argument of the server's commands: "[-][[[d.]hh:]mm:]ss[.fffffff]" (seconds and
// minutes may run past 59 when nothing stands before them, as LiveSplit's parser takes
// "75.5"), or "-" for no time. Fractions finer than 100 ns are cut off.
struct ParsedTime {
    bool valid = false;
    std::optional<Duration> value;
};
ParsedTime parseTime(const std::string& text);

// .NET's "c" format, as the server answers time queries: "[-][d.]hh:mm:ss[.fffffff]", the
// fraction left out when it is zero.
std::string formatTimeSpan(Duration duration);
// h:mm:ss.cc, for logs and the real-time column of the table.
std::string formatTime(double seconds);
// h:mm:ss.fffffff, for the game-time column: every digit LiveSplit keeps.
std::string formatFineTime(Duration duration);

}  // namespace livesplit
