/*
 * Writes a frame as space-separated words and reads it back. Text fields go through toHex and
 * fromHex, so neither a space nor a line end in them can break the framing. Decoding checks the
 * word count, the number and the hex before it returns a frame.
 */
#include "LinkFrame.h"

#include <charconv>
#include <sstream>
#include <vector>

namespace netcode {

std::string toHex(const std::string& text) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(text.size() * 2);
    // Read as unsigned char: a negative char would give a negative index into kDigits. "Az"
    // becomes "417a".
    for (unsigned char c : text) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    // An empty field would vanish when decode splits the line at whitespace and the word count
    // would be off, so a dash stands for it.
    return hex.empty() ? "-" : hex;
}

std::optional<std::string> fromHex(const std::string& hex) {
    if (hex == "-") {
        return std::string();
    }
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string text;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        unsigned value = 0;
        // Both characters must be consumed: "4g" parses as 4 but stops one short and is refused,
        // while "7a" gives 122, the letter z.
        auto [end, error] = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
        if (error != std::errc() || end != hex.data() + i + 2) {
            return std::nullopt;
        }
        text += static_cast<char>(value);
    }
    return text;
}

std::string LinkFrame::encode() const {
    if (kind == Kind::Hello) {
        return "HELLO " + std::to_string(playerId) + " " + toHex(name);
    }
    return "MSG " + std::to_string(playerId) + " " + toHex(className) + " " + toHex(content);
}

std::optional<LinkFrame> LinkFrame::decode(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) {
        words.push_back(word);
    }
    if (words.empty()) {
        return std::nullopt;
    }
    LinkFrame frame;
    // The count includes the command word, and 0 marks an unknown command. A missing or an extra
    // word rejects the line.
    const std::size_t expected = words[0] == "HELLO" ? 3 : words[0] == "MSG" ? 4 : 0;
    if (expected == 0 || words.size() != expected) {
        return std::nullopt;
    }
    // The whole word must be a number that fits playerId; "12x" and an out-of-range value both
    // fail.
    auto [end, error] =
        std::from_chars(words[1].data(), words[1].data() + words[1].size(), frame.playerId);
    if (error != std::errc() || end != words[1].data() + words[1].size()) {
        return std::nullopt;
    }
    if (words[0] == "HELLO") {
        auto name = fromHex(words[2]);
        if (!name) {
            return std::nullopt;
        }
        frame.kind = Kind::Hello;
        frame.name = *name;
        return frame;
    }
    auto className = fromHex(words[2]);
    auto content = fromHex(words[3]);
    if (!className || !content) {
        return std::nullopt;
    }
    // The kind is not set here because a new LinkFrame is already a Message.
    frame.className = *className;
    frame.content = *content;
    return frame;
}

}  // namespace netcode
