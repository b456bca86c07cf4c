#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "Process.h"
#include "kordanehost/Utf8Text.h"

namespace kordane {
namespace {

std::string utf8(std::wstring_view text) {
    const int length = static_cast<int>(text.size());
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text.data(), length, result.data(), size, nullptr, nullptr);
    }
    return result;
}

// A console hands over what was typed as UTF-16, whatever its code pages. One character a
// call: a console in line mode holds the rest of the line for the next, and nothing read
// past this line's end is lost.
bool readConsoleLine(HANDLE input, std::string* line) {
    std::wstring typed;
    wchar_t c = 0;
    DWORD count = 0;
    while (ReadConsoleW(input, &c, 1, &count, nullptr) && count == 1) {
        if (c == L'\n') {
            if (!typed.empty() && typed.back() == L'\r') {
                typed.pop_back();
            }
            // Ctrl+Z at the start of a line ends the input, as it does for the C runtime.
            if (typed.starts_with(L'\x1A')) {
                return false;
            }
            *line = utf8(typed);
            return true;
        }
        typed += c;
    }
    *line = utf8(typed);
    return !typed.empty();
}

UINT outputCodePageBefore = 0;

void restoreOutputCodePage() {
    SetConsoleOutputCP(outputCodePageBefore);
}

}  // namespace

// argv holds the ANSI code page's rendering of the command line, which loses every letter
// the code page lacks; the wide command line holds them all.
std::vector<std::string> commandLine(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) {
        return std::vector<std::string>(argv + 1, argv + argc);
    }
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i) {
        arguments.push_back(utf8(wide[i]));
    }
    LocalFree(wide);
    return arguments;
}

bool inputIsTerminal() {
    return _isatty(_fileno(stdin)) != 0;
}

bool readInputLine(std::string* line) {
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (GetConsoleMode(input, &mode)) {
        return readConsoleLine(input, line);
    }
    if (!std::getline(std::cin, *line)) {
        return false;
    }
    // Piped from a console program or a file saved by an editor: in the console's input code
    // page, or the ANSI code page when no console is attached, unless it is UTF-8 already.
    const UINT codePage = GetConsoleCP();
    *line = emu::consoleLineAsUtf8(*line, codePage != 0 ? codePage : GetACP());
    return true;
}

// The console is left with the code page it had, for the shell that started this program.
// The C runtime writes to a console in text mode a piece at a time, and may read each piece
// in the ANSI code page (Wine does): a console is written in binary, whole lines at a time,
// so that no UTF-8 character reaches it cut in two. It starts a new line at "\n" by itself.
void useUtf8Output() {
    outputCodePageBefore = GetConsoleOutputCP();
    if (outputCodePageBefore == 0 || !SetConsoleOutputCP(CP_UTF8)) {
        return;
    }
    if (outputCodePageBefore != CP_UTF8) {
        std::atexit(restoreOutputCodePage);
    }
    for (FILE* stream : {stdout, stderr}) {
        DWORD mode = 0;
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
        if (GetConsoleMode(handle, &mode)) {
            _setmode(_fileno(stream), _O_BINARY);
            std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
        }
    }
}

}  // namespace kordane
