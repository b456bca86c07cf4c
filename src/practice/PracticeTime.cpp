/*
 * Formats tick counts as signed decimal seconds and the system clock as a UTC text. For ticks, the
 * digits come from the rounded magnitude and the sign is chosen separately from the tick count.
 */
#include "PracticeTime.h"

#include <chrono>
#include <cstdio>

namespace practice {

namespace {

// Whole milliseconds of |ticks|, rounded to the nearest.
int64_t Milliseconds(int64_t ticks) {
    const int64_t magnitude = ticks < 0 ? -ticks : ticks;
    // Half the divisor is added so that the truncating division rounds: 1142 ticks give 1142060 /
    // 120 = 9517 ms.
    return (magnitude * 1000 + kTicksPerSecond / 2) / kTicksPerSecond;
}

// Takes a magnitude, since a negative value would put a minus sign into the remainder too.
std::string Text(int64_t milliseconds, const char* sign) {
    char text[40];
    std::snprintf(text, sizeof text, "%s%lld.%03lld", sign,
                  static_cast<long long>(milliseconds / 1000),
                  static_cast<long long>(milliseconds % 1000));
    return text;
}

}  // namespace

std::string SecondsText(int64_t ticks) {
    return Text(Milliseconds(ticks), ticks < 0 ? "-" : "");
}

std::string DeltaText(int64_t ticks) {
    return Text(Milliseconds(ticks), ticks < 0 ? "-" : "+");
}

std::string UtcNowText() {
    using namespace std::chrono;
    // Cutting to whole seconds first leaves the time of day without a fraction.
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02lld:%02lld:%02lld",
                  static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<long long>(time.hours().count()),
                  static_cast<long long>(time.minutes().count()),
                  static_cast<long long>(time.seconds().count()));
    return text;
}

}  // namespace practice
