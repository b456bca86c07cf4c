//! Console text is UTF-8: telling whether text is, showing it when it is not, and reading a
//! Windows console's code page.
#pragma once

#include <string>
#include <string_view>

namespace emu {

// Every byte belongs to a valid UTF-8 character (no overlong form, surrogate or value past
// U+10FFFF).
bool isUtf8(std::string_view text);

// Valid UTF-8 as it is; every other byte as \xNN, so that raw bytes never reach the console.
std::string shownText(std::string_view text);

// Windows only. A line read from a pipe or a file, whose sender may have written the console's
// code page or UTF-8: kept when it is valid UTF-8 (text in a code page rarely is, beyond
// ASCII), else read as `codePage` (a Windows code page number; 0 is the ANSI code page).
// The result is always valid UTF-8.
std::string consoleLineAsUtf8(std::string_view line, unsigned codePage);

}  // namespace emu
