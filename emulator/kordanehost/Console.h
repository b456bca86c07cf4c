//! The host console: parses a line and runs a host command, a plugin command or a variable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace emu {

class Host;

using Words = std::vector<std::string>;

struct CommandResult {
    bool ok = true;
    std::string error;

    static CommandResult success() { return {}; }
    static CommandResult failure(std::string message) { return {false, std::move(message)}; }
};

// Runs on the game thread.
class Console {
  public:
    // words[0] is the command name.
    using Builtin = std::function<CommandResult(const Words& words)>;

    explicit Console(Host& host);

    void addBuiltin(const std::string& name, const std::string& usage, Builtin handler);
    // A check run as "expect NAME ..."; words[0] is "expect", words[1] the check's name.
    void addCheck(const std::string& name, Builtin check);

    // Runs one line. A failure, a handler's exception included, is also printed as one
    // "error: " line.
    CommandResult execute(const std::string& line);
    // Runs each line of a script in order and stops at the first failure.
    CommandResult runScript(const std::filesystem::path& path);
    // The same for a script's text; name is how failures refer to it.
    CommandResult runScriptText(std::string_view text, const std::string& name);

    // Splits on white space; double quotes group words and \" is a " of the word. Nullopt with
    // *error on bad quoting.
    static std::optional<Words> split(const std::string& line, std::string* error);

    // How many lines execute has been given so far (comments included): a host that acts
    // between ticks tells by it whether anything ran since the last tick.
    std::uint64_t executedCount() const { return executed_; }

    std::vector<std::string> builtinNames() const;
    std::optional<std::string> usage(const std::string& name) const;

  private:
    CommandResult dispatch(const Words& words, const std::string& line);
    CommandResult runCvar(const Words& words);
    CommandResult runCheck(const Words& words);

    struct Entry {
        std::string usage;
        Builtin handler;
    };
    Host& host_;
    std::map<std::string, Entry> builtins_;
    std::map<std::string, Builtin> checks_;
    int scriptDepth_ = 0;
    std::uint64_t executed_ = 0;
};

}  // namespace emu
