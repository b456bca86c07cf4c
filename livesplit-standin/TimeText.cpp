/*
 * Converts between time text and counts of 100-ns units. Parsing takes off the sign, splits the
 * rest at the colons, reads the seconds part with its fraction or exponent, then adds minutes and
 * hours from right to left. Plain decimals are built in integers, and only the exponent form goes
 * through a double. The formatters work the other way, dividing a whole count down into fields,
 * and differ in how they show days and fractions.
 */
#include "TimeText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace livesplit {
namespace {

constexpr Duration kMaxSeconds = 1'000'000'000;  // about 31 years; past it, no game is timed

bool isDigits(std::string_view text, std::size_t most) {
    return !text.empty() && text.size() <= most &&
           text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Digits only, at most nine of them: a whole count no larger than kMaxSeconds.
std::optional<Duration> parseWhole(std::string_view text) {
    // Nine digits reach at most 999999999, which cannot overflow Duration; the same test turns
    // down empty fields such as the middle of "1::2".
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    Duration value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// "12.5e1", as .NET's number parser takes it: digits, an optional fraction, an exponent.
std::optional<Duration> parseScientific(std::string_view text) {
    const auto e = text.find_first_of("eE");
    std::string_view exponent = text.substr(e + 1);
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+')) {
        exponent.remove_prefix(1);
    }
    const std::string_view mantissa = text.substr(0, e);
    const auto dot = mantissa.find('.');
    // A dot must have digits on both sides: "5.e1" and ".5e1" are both rejected.
    const bool fractionOk = dot == std::string_view::npos || isDigits(mantissa.substr(dot + 1), 64);
    if (!isDigits(mantissa.substr(0, dot), 9) || !fractionOk || !isDigits(exponent, 3)) {
        return std::nullopt;
    }
    // The checks above matter because strtod alone would also take forms such as "inf" or hex.
    // "12.5e1" gives 125 seconds, or 1250000000 units.
    const double seconds = std::strtod(std::string(text).c_str(), nullptr);
    if (!std::isfinite(seconds) || seconds > static_cast<double>(kMaxSeconds)) {
        return std::nullopt;
    }
    return toDuration(seconds);
}

// "ss" or "ss.fffffff…" as 100-ns units.
std::optional<Duration> parseSeconds(std::string_view text) {
    if (text.find_first_of("eE") != std::string_view::npos) {
        return parseScientific(text);
    }
    const auto dot = text.find('.');
    const auto whole = parseWhole(text.substr(0, dot));
    if (!whole) {
        return std::nullopt;
    }
    Duration fraction = 0;
    if (dot != std::string_view::npos) {
        const std::string_view digits = text.substr(dot + 1);
        if (digits.empty() || digits.size() > 64) {
            return std::nullopt;
        }
        // The first fraction digit is worth 1000000 units and each later one a tenth of that. For
        // "1.25" the fraction is 2 * 1000000 + 5 * 100000 = 2500000. From the eighth digit on the
        // scale is 0, so further digits are still checked but add nothing.
        Duration scale = kUnitsPerSecond / 10;
        for (char c : digits) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            fraction += (c - '0') * scale;
            scale /= 10;
        }
    }
    return *whole * kUnitsPerSecond + fraction;
}

// Returns at least one part, even for empty text, so the caller may use back(). The views point
// into the caller's string.
std::vector<std::string_view> splitColons(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(':', start)) != std::string_view::npos; start = at + 1) {
        parts.push_back(text.substr(start, at - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

}  // namespace

Duration toDuration(double seconds) {
    // Rounds to the nearest unit instead of cutting, so a double just under a whole unit does not
    // lose one.
    return static_cast<Duration>(std::llround(seconds * static_cast<double>(kUnitsPerSecond)));
}

double toSeconds(Duration duration) {
    return static_cast<double>(duration) / static_cast<double>(kUnitsPerSecond);
}

ParsedTime parseTime(const std::string& text) {
    // A lone dash is valid but carries no value, unlike the default ParsedTime returned for bad
    // text, which is not valid.
    if (text == "-") {
        return {true, std::nullopt};
    }
    std::string_view rest = text;
    const bool negative = !rest.empty() && rest.front() == '-';
    if (negative) {
        rest.remove_prefix(1);
    }
    const auto parts = splitColons(rest);
    if (parts.size() > 3) {
        return {};
    }
    auto seconds = parseSeconds(parts.back());
    if (!seconds) {
        return {};
    }
    Duration total = *seconds;
    // The scale is one minute for the part left of the seconds and one hour for the next.
    // "1.02:03:04.5" adds 4.5 s, 3 * 60 s and (2 + 1 * 24) * 3600 s, which is 93784.5 s or
    // 937845000000 units.
    Duration scale = 60 * kUnitsPerSecond;
    for (std::size_t i = parts.size() - 1; i-- > 0; scale *= 60) {
        std::string_view part = parts[i];
        Duration days = 0;
        // Only hours may carry days, "d.hh".
        if (i == 0 && parts.size() == 3) {
            if (const auto dot = part.find('.'); dot != std::string_view::npos) {
                const auto dayCount = parseWhole(part.substr(0, dot));
                if (!dayCount) {
                    return {};
                }
                days = *dayCount;
                part = part.substr(dot + 1);
            }
        }
        const auto count = parseWhole(part);
        if (!count) {
            return {};
        }
        // Each count has at most nine digits; the sum is checked, never left to overflow.
        Duration scaled = 0;
        // Nine digits of hours are enough to overflow: 999999999 times 36000000000 units is beyond
        // 64 bits.
        if (__builtin_mul_overflow(*count + days * 24, scale, &scaled) ||
            __builtin_add_overflow(total, scaled, &total)) {
            return {};
        }
    }
    if (total > kMaxSeconds * kUnitsPerSecond) {
        return {};
    }
    return {true, negative ? -total : total};
}

std::string formatTimeSpan(Duration duration) {
    const bool negative = duration < 0;
    // Negating in unsigned arithmetic also works for the smallest Duration, whose positive value
    // does not fit the signed type.
    const unsigned long long units = negative ? 0ULL - static_cast<unsigned long long>(duration)
                                              : static_cast<unsigned long long>(duration);
    const unsigned long long seconds = units / kUnitsPerSecond;
    const unsigned long long fraction = units % kUnitsPerSecond;
    const unsigned long long days = seconds / 86400;
    char text[64];
    int length = std::snprintf(text, sizeof text, "%s", negative ? "-" : "");
    if (days > 0) {
        length += std::snprintf(text + length, sizeof text - length, "%llu.", days);
    }
    length += std::snprintf(text + length, sizeof text - length, "%02llu:%02llu:%02llu",
                            seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
    // Padded to seven digits because the fraction counts 100-ns units: 5000000 prints as
    // ".5000000" and 1 as ".0000001".
    if (fraction != 0) {
        std::snprintf(text + length, sizeof text - length, ".%07llu", fraction);
    }
    return text;
}

std::string formatTime(double seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    // Rounded once, before the fields are split, so a carry reaches all of them: 59.999 becomes
    // 6000 hundredths and prints "0:01:00.00", not 60 seconds.
    const long hundredths = static_cast<long>(seconds * 100.0 + 0.5);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld.%02ld", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return buffer;
}

std::string formatFineTime(Duration duration) {
    const bool negative = duration < 0;
    const unsigned long long units = negative ? 0ULL - static_cast<unsigned long long>(duration)
                                              : static_cast<unsigned long long>(duration);
    const unsigned long long seconds = units / kUnitsPerSecond;
    char buffer[48];
    // Hours are not folded into days here: 90000 seconds print as "25:00:00.0000000", where
    // formatTimeSpan gives "1.01:00:00".
    std::snprintf(buffer, sizeof buffer, "%s%llu:%02llu:%02llu.%07llu", negative ? "-" : "",
                  seconds / 3600, seconds / 60 % 60, seconds % 60, units % kUnitsPerSecond);
    return buffer;
}

}  // namespace livesplit
