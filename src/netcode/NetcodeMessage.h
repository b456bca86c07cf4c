//! The text form of messages carried by the NetcodePlugin, and its parser.
#pragma once

#include <cstddef>
#include <string>

#include "host/PriWrapper.h"

struct NetcodeMessage {
    std::string PluginClassName;
    // Null when the message names no sender (no field, an empty one or "0").
    PriWrapper Sender{0};
    std::string MessageContent;
};

inline constexpr std::size_t kNoPosition = static_cast<std::size_t>(-1);

// The text between the "[" at start and the first "]" after it. Empty, with end unchanged,
// when text is empty, start lies outside it or no "[" stands there; empty with end =
// kNoPosition when the bracket is never closed; else end is the index of the "]".
std::string ExtractBracketed(const std::string& text, std::size_t start, std::size_t& end);

// "[" class "]" "[" sender handle "]" content. Never fails: malformed parts come out empty
// or null and the rest becomes the content.
NetcodeMessage ParseMessage(const std::string& message);
