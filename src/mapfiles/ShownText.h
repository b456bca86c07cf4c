//! Text from a file or a file name as the console and the window may show it.
#pragma once

#include <string>
#include <string_view>

namespace mapfile {

// Valid UTF-8 as it is; every byte that is not part of a valid UTF-8 character as \xNN, so
// that a file's raw bytes never reach the console or the window.
std::string ShownText(std::string_view text);

}  // namespace mapfile
