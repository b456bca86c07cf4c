//! Paths as console text: UTF-8 on every system, whatever the system's own narrow encoding.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace emu {

// Windows' narrow path functions use the ANSI code page, which cannot hold every name (a
// folder named "Zoë Ålund" under another code page); the console, scripts and options are
// UTF-8, so paths cross to and from text only through these.
inline std::string pathText(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path pathFromText(std::string_view text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

}  // namespace emu
