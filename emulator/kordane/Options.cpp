/*
 * Turns the command line into an Options value and holds the help text that describes it.
 * parseOptions fills in defaults taken from the program's own location, then walks the arguments
 * once, left to right, each option overwriting a field or adding to a list. The first bad argument
 * ends the walk with a message in *error. Rules that span several options are applied after the
 * walk, so the order of the arguments doesn't affect them.
 */
#include "Options.h"

#include <charconv>
#include <string_view>

#include "kordanehost/PathText.h"
#include "kordanehost/ProgramPath.h"

namespace kordane {

const char* usageText() {
    // The defaults quoted here are plain text, not derived from Options or parseOptions, so a
    // changed default must be changed here too. The text ends without a newline.
    return R"(usage: kordane [options]
  --plugin PATH               the plugin library to load (default: the splitwright library beside kordane)
  --exec FILE                 run a console script (repeatable)
  -c "COMMAND"                run one console command (repeatable, after the scripts)
  --interactive               then read commands from standard input (default without --exec/-c)
  --livesplit embedded|off    run the stand-in LiveSplit Server on 127.0.0.1:16834 (default) or not
  --livesplit-port PORT       the embedded server's port (0: a free one), set in the plugin too
  --livesplit-commands REL    the embedded server answers as LiveSplit REL: 1.8.37 (default) or dev
  --netcode-listen ADDR       host a two-player match (a port on 127.0.0.1 or a socket path)
  --netcode-join ADDR         join a two-player match
  --player-id ID              the local player's ID (default 1)
  --player-name NAME          the local player's name (default Player)
  --window                    draw the overlay in a real window (needs a display, e.g. xvfb-run)
  --realtime                  advance the game at wall-clock speed (implied by --window)
  --kordane-path DIR          the host's folder (default: kordane-home beside kordane)
  --help                      this text
Exit status: 0 when every command ran, 1 when a command failed, 2 for bad options or plugin.)";
}

// Returns nullopt in two cases: for help, *helpWanted becomes true and *error is untouched; for a
// bad option, *error is set. *helpWanted is never set to false here, so the caller must initialise
// it. Help counts only if the walk reaches it: a bad option before --help still fails.
std::optional<Options> parseOptions(const std::vector<std::string>& arguments,
                                    const std::filesystem::path& executable, std::string* error,
                                    bool* helpWanted) {
    Options options;
    const auto folder = executable.parent_path();
    options.plugin = emu::libraryBesideProgram(executable, "splitwright");
    options.kordanePath = folder / "kordane-home";
    bool interactiveAsked = false;
    const std::size_t count = arguments.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view arg = arguments[i];
        // Takes the next argument whatever it looks like, so "--exec --window" names a script
        // "--window". Advancing i keeps the loop from reading the value as an option. arg stays
        // valid afterwards because it views the string itself, not position i.
        auto value = [&]() -> const char* {
            if (i + 1 >= count) {
                *error = std::string(arg) + " needs a value";
                return nullptr;
            }
            return arguments[++i].c_str();
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            *helpWanted = true;
            return std::nullopt;
        } else if (arg == "--interactive") {
            interactiveAsked = true;
        } else if (arg == "--window") {
            // No option clears realtime, so --window implies it wherever it stands on the line.
            options.window = true;
            options.realtime = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--netcode-listen" || arg == "--netcode-join" || arg == "--player-name") {
            // The conditional below yields the chosen member itself, so one assignment serves all
            // three options. A repeated option keeps its last value.
            if ((v = value()) == nullptr) {
                return std::nullopt;
            }
            (arg == "--netcode-listen" ? options.netcodeListen
             : arg == "--netcode-join" ? options.netcodeJoin
                                       : options.playerName) = v;
        } else if (arg == "--player-id") {
            if ((v = value()) == nullptr) {
                return std::nullopt;
            }
            const std::string_view text(v);
            auto [end, failure] =
                std::from_chars(text.data(), text.data() + text.size(), options.playerId);
            // The end check rejects trailing text: "12x" parses as 12 but stops before the x. "0"
            // parses in full and fails the range test.
            if (failure != std::errc() || end != text.data() + text.size() ||
                options.playerId < 1) {
                *error = "--player-id takes a whole number from 1";
                return std::nullopt;
            }
        } else if (arg == "--livesplit-port") {
            if ((v = value()) == nullptr) {
                return std::nullopt;
            }
            const std::string_view text(v);
            // Wider than a port, so that 70000 is parsed and then refused by the range test. Being
            // unsigned, it makes from_chars reject "-1".
            unsigned port = 0;
            auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), port);
            if (failure != std::errc() || end != text.data() + text.size() || port > 65535) {
                *error = "--livesplit-port takes a port from 0 to 65535";
                return std::nullopt;
            }
            options.livesplitPort = static_cast<unsigned short>(port);
        } else if (arg == "--livesplit-commands") {
            if ((v = value()) == nullptr) {
                return std::nullopt;
            }
            const auto release = livesplit::parseRelease(v);
            if (!release) {
                *error = "--livesplit-commands takes 1.8.37 or dev";
                return std::nullopt;
            }
            options.livesplitCommands = *release;
        } else if (arg == "--livesplit") {
            if ((v = value()) == nullptr) {
                return std::nullopt;
            }
            // v is a char pointer; without the string_view, == would compare addresses instead of
            // text.
            if (std::string_view(v) != "embedded" && std::string_view(v) != "off") {
                *error = "--livesplit takes embedded or off";
                return std::nullopt;
            }
            options.livesplitEmbedded = std::string_view(v) == "embedded";
        } else if (arg == "--plugin" || arg == "--exec" || arg == "-c" || arg == "--kordane-path") {
            if ((v = value()) == nullptr) {
                return std::nullopt;
            }
            if (arg == "--plugin") {
                options.plugin = emu::pathFromText(v);
            } else if (arg == "--exec") {
                options.scripts.push_back(emu::pathFromText(v));
            } else if (arg == "-c") {
                // Scripts and commands go to separate lists. Each keeps its own order, but how
                // they were interleaved is not recorded.
                options.commands.emplace_back(v);
            } else {
                options.kordanePath = emu::pathFromText(v);
            }
        } else {
            *error = "unknown option " + std::string(arg);
            return std::nullopt;
        }
    }
    // Tested after the loop, since either option may come first.
    if (!options.netcodeListen.empty() && !options.netcodeJoin.empty()) {
        *error = "--netcode-listen and --netcode-join exclude each other";
        return std::nullopt;
    }
    // With no arguments this is true; with only -c "x" it is false, unless --interactive is given
    // as well.
    options.interactive = interactiveAsked || (options.scripts.empty() && options.commands.empty());
    return options;
}

}  // namespace kordane
