#include "NetcodeMessage.h"

#include <cctype>
#include <cstdint>

namespace {

// Leading white space skipped, digits read until the first other character, 0 when there
// are none; a value too large for 64 bits saturates.
std::uint64_t readHandle(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    std::uint64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        const std::uint64_t digit = static_cast<std::uint64_t>(text[i] - '0');
        if (value > (UINT64_MAX - digit) / 10) {
            return UINT64_MAX;
        }
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace

std::string ExtractBracketed(const std::string& text, std::size_t start, std::size_t& end) {
    if (text.empty() || start >= text.size() || text[start] != '[') {
        return {};
    }
    const std::size_t close = text.find(']', start);
    if (close == std::string::npos) {
        end = kNoPosition;
        return {};
    }
    end = close;
    return text.substr(start + 1, close - start - 1);
}

NetcodeMessage ParseMessage(const std::string& message) {
    NetcodeMessage parsed;
    std::size_t end = 0;
    parsed.PluginClassName = ExtractBracketed(message, 0, end);
    const std::string sender = ExtractBracketed(message, end + 1, end);
    if (!sender.empty() && sender != "0") {
        parsed.Sender = PriWrapper(static_cast<std::uintptr_t>(readHandle(sender)));
    }
    // end + 1 wraps to 0 when the sender field was never closed.
    const std::size_t contentStart = end + 1;
    parsed.MessageContent = contentStart <= message.size() ? message.substr(contentStart) : "";
    return parsed;
}
