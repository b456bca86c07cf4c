#include <windows.h>

#include <algorithm>

#include "Utf8Text.h"

namespace emu {

std::string consoleLineAsUtf8(std::string_view line, unsigned codePage) {
    if (isUtf8(line)) {
        return std::string(line);
    }
    const int length = static_cast<int>(std::min<std::size_t>(line.size(), INT_MAX));
    // Without MB_ERR_INVALID_CHARS a byte the code page leaves undefined still becomes a
    // character, so nothing typed is dropped.
    const int wideLength = MultiByteToWideChar(codePage, 0, line.data(), length, nullptr, 0);
    if (wideLength <= 0) {
        // No such code page: the bytes are at least shown.
        return shownText(line);
    }
    std::wstring wide(static_cast<std::size_t>(wideLength), L'\0');
    MultiByteToWideChar(codePage, 0, line.data(), length, wide.data(), wideLength);
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, text.data(), size, nullptr, nullptr);
    return text;
}

}  // namespace emu
