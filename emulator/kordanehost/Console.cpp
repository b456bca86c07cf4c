/*
 * Turns a line of text into words and runs it as the first match among host commands, plugin
 * notifiers and console variables. execute is the entry point: it splits the line, dispatches it,
 * turns exceptions into failures and prints them. Scripts feed their lines back through execute,
 * so a script line behaves like a typed one. Checks live in a table of their own, reached through
 * the "expect" command that the constructor registers.
 */
#include "Console.h"

#include <cctype>
#include <exception>
#include <fstream>
#include <iterator>

#include "Host.h"
#include "PathText.h"
#include "Utf8Text.h"

namespace emu {
namespace {

// Bounds the recursion: a script that ends up running itself fails on entering the 17th level
// instead of exhausting the stack.
constexpr int kMaxScriptDepth = 16;

}  // namespace

Console::Console(Host& host) : host_(host) {
    addBuiltin("expect", "expect WHAT ...", [this](const Words& words) { return runCheck(words); });
}

void Console::addCheck(const std::string& name, Builtin check) {
    checks_[name] = std::move(check);
}

CommandResult Console::runCheck(const Words& words) {
    if (words.size() < 2) {
        return CommandResult::failure("usage: expect WHAT ...");
    }
    auto it = checks_.find(words[1]);
    if (it == checks_.end()) {
        std::string known;
        for (const auto& [name, check] : checks_) {
            known += " " + name;
        }
        return CommandResult::failure("expect: no check named " + words[1] + "; known:" + known);
    }
    // The check gets the whole line's words, so its own arguments start at words[2].
    return it->second(words);
}

void Console::addBuiltin(const std::string& name, const std::string& usage, Builtin handler) {
    builtins_[name] = {usage, std::move(handler)};
}

std::optional<Words> Console::split(const std::string& line, std::string* error) {
    Words words;
    std::string word;
    // Kept apart from word.empty() so that a quoted empty string still counts: `name ""` gives two
    // words, the second empty. Quotes may also open in mid-word: `a"b c"d` is the single word `ab
    // cd`.
    bool inWord = false;
    bool quoted = false;
    for (size_t at = 0; at < line.size(); ++at) {
        const char c = line[at];
        // \" is a " of the word itself; any other backslash is kept (Windows paths).
        if (c == '\\' && at + 1 < line.size() && line[at + 1] == '"') {
            word += '"';
            inWord = true;
            ++at;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) {
                words.push_back(std::move(word));
                word.clear();
                inWord = false;
            }
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quoted) {
        *error = "unterminated quote";
        return std::nullopt;
    }
    if (inWord) {
        words.push_back(std::move(word));
    }
    return words;
}

CommandResult Console::execute(const std::string& line) {
    // Counted before anything can return, so comments, blank lines and failures count too.
    ++executed_;
    // A comment may hold anything, quotes included: it is never split.
    const size_t first = line.find_first_not_of(" \t\r");
    if (first != std::string::npos &&
        (line.compare(first, 1, "#") == 0 || line.compare(first, 2, "//") == 0)) {
        return CommandResult::success();
    }
    std::string error;
    auto words = split(line, &error);
    CommandResult result;
    if (!words) {
        // The comment test is repeated on the split words because the first one sees only raw
        // text: a line whose first word is the quoted `"#x"` is skipped here. The empty() test
        // must come first, since front() needs a word.
        result = CommandResult::failure(error + ": " + line);
    } else if (words->empty() || words->front().starts_with("#") ||
               words->front().starts_with("//")) {
        return CommandResult::success();
    } else {
        try {
            result = dispatch(*words, line);
        } catch (const std::exception& e) {
            // A handler that cannot go on (Windows refuses a path made from bytes that are not
            // UTF-8, say) fails its own line like any other failure, and the host goes on.
            result = CommandResult::failure(
                shownText(line) + ": " + (isUtf8(line) ? shownText(e.what()) : "not UTF-8 text"));
        }
    }
    // An empty error marks a failure already printed, as runScriptText returns it; printing it
    // again would add a bare "error: " line.
    if (!result.ok && !result.error.empty()) {
        host_.log().write("error: " + result.error);
    }
    return result;
}

// Lookup order settles name clashes: a host command hides a plugin's notifier of the same name,
// and a notifier hides a variable.
CommandResult Console::dispatch(const Words& words, const std::string& line) {
    const std::string& name = words.front();
    if (auto it = builtins_.find(name); it != builtins_.end()) {
        return it->second.handler(words);
    }
    bool notified = false;
    {
        // The scope first: an unload that waits for it closes the library as it ends, so the
        // copy of the notifier (the plugin's code) must be gone by then.
        CallbackScope scope(host_);
        if (auto notifier = host_.notifiers().find(name)) {
            (*notifier)(words);
            notified = true;
        }
    }
    // A notifier's return is not looked at, so a plugin command succeeds unless it throws.
    if (notified) {
        return CommandResult::success();
    }
    if (host_.cvars().find(name) != 0) {
        return runCvar(words);
    }
    return CommandResult::failure("unknown command: " + line);
}

CommandResult Console::runCvar(const Words& words) {
    const auto handle = host_.cvars().find(words[0]);
    if (words.size() == 1) {
        host_.log().write(words[0] + " = \"" + host_.cvars().value(handle).value_or("") + "\"");
        return CommandResult::success();
    }
    if (words.size() > 2) {
        return CommandResult::failure(words[0] + " takes one value; quote a value with spaces");
    }
    // Setting the variable runs its change handlers on this thread before set returns, so the
    // scope has to be open around the call.
    CallbackScope scope(host_);
    if (!host_.cvars().set(handle, words[1])) {
        return CommandResult::failure(words[0] + " holds a number; \"" + words[1] +
                                      "\" is not one");
    }
    return CommandResult::success();
}

CommandResult Console::runScript(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return CommandResult::failure("cannot open script " + pathText(path));
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return runScriptText(text, pathText(path));
}

// Returns the last executed line's result; an empty script succeeds. A quit request ends the loop
// between lines without counting as a failure.
CommandResult Console::runScriptText(std::string_view text, const std::string& name) {
    if (scriptDepth_ >= kMaxScriptDepth) {
        return CommandResult::failure("scripts nested too deeply at " + name);
    }
    // Editors on Windows save with a byte-order mark: UTF-8's is skipped, UTF-16 is not read.
    if (text.substr(0, 2) == "\xFF\xFE" || text.substr(0, 2) == "\xFE\xFF") {
        return CommandResult::failure("script " + name + " is saved as UTF-16: save it as UTF-8");
    }
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3);
    }
    ++scriptDepth_;
    CommandResult result;
    int number = 0;
    while (!text.empty() && !host_.quitRequested()) {
        const auto end = text.find('\n');
        std::string line(text.substr(0, end));
        // The last line may lack a line feed: find then gives npos, substr takes all that is left,
        // and the whole text is removed so the loop ends. For "a\nb" the first pass removes two
        // characters and the second the remaining one.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++number;
        // The file is read in binary, so CRLF endings arrive with their carriage return.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        result = execute(line);
        if (!result.ok) {
            host_.log().write("error: stopped at " + name + ":" + std::to_string(number));
            // The failure has been printed; the caller only needs to know it happened.
            result.error.clear();
            break;
        }
    }
    --scriptDepth_;
    return result;
}

std::vector<std::string> Console::builtinNames() const {
    std::vector<std::string> names;
    for (const auto& [name, entry] : builtins_) {
        names.push_back(name);
    }
    return names;
}

std::optional<std::string> Console::usage(const std::string& name) const {
    auto it = builtins_.find(name);
    return it == builtins_.end() ? std::nullopt : std::optional(it->second.usage);
}

}  // namespace emu
