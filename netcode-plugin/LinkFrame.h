//! The frames two stand-in NetcodePlugins exchange: one line of text each.
#pragma once

#include <optional>
#include <string>

namespace netcode {

// "HELLO <player id> <hex name>" introduces a side; "MSG <player id> <hex class> <hex
// content>" carries one message of that player. Text travels hex-encoded, so a frame never
// holds a line end of its own.
struct LinkFrame {
    enum class Kind { Hello, Message } kind = Kind::Message;
    int playerId = 0;
    std::string name;       // Hello
    std::string className;  // Message
    std::string content;    // Message

    std::string encode() const;
    // Nullopt for anything malformed; never throws.
    static std::optional<LinkFrame> decode(const std::string& line);
};

std::string toHex(const std::string& text);
std::optional<std::string> fromHex(const std::string& hex);

}  // namespace netcode
