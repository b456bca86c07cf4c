/*
 * Registers the console commands that drive a LiveSplit server inside the host, and the `expect`
 * checks that read back the lines it received, its game time and its timer. A command handler
 * checks its word count first and returns the failure before it touches the server. The checks
 * poll through waitFor, because the server's state may lag behind the console line that caused it.
 * Only the livesplit check keeps state of its own between calls, a cursor into the received lines;
 * the handlers hold the server, and some the host, by reference.
 */
#include "LiveSplitCommands.h"

#include <memory>
#include <sstream>

#include "CommandArgs.h"
#include "Console.h"
#include "Host.h"
#include "PathText.h"
#include "WaitFor.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace emu {
namespace {

// The inverse of joinCommas for ordinary lists: "split,reset" gives two items and "-" gives none.
// An empty item between two commas is kept, so "a,,b" has three, while getline yields nothing
// after a trailing comma, so "a," has one.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> items;
    if (text == "-") {
        return items;
    }
    std::string item;
    std::istringstream in(text);
    while (std::getline(in, item, ',')) {
        items.push_back(item);
    }
    return items;
}

// Writes a list the way the check's argument is typed, "-" for an empty one, so that a failure
// message can be compared with the script line or pasted into it.
std::string joinCommas(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        text += (text.empty() ? "" : ",") + item;
    }
    return text.empty() ? "-" : text;
}

}  // namespace

void addLiveSplitCommands(Console& console, Host& host, livesplit::LiveSplitServer& server) {
    console.addBuiltin("livesplit_segments", "livesplit_segments N", [&server](const Words& words) {
        CommandArgs args(words, "livesplit_segments N");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        std::string error;
        auto segments = args.integer(0, &error);
        if (!segments) {
            return CommandResult::failure(error);
        }
        // The range is checked before setSegments, so a refused number leaves the server's current
        // run as it was.
        if (*segments < 1 || *segments > 1000) {
            return CommandResult::failure("a run has 1 to 1000 segments");
        }
        server.setSegments(*segments);
        return CommandResult::success();
    });

    console.addBuiltin(
        "livesplit_open", "livesplit_open FILE.lss", [&host, &server](const Words& words) {
            CommandArgs args(words, "livesplit_open FILE.lss");
            if (auto bad = args.checkCount(1, 1)) {
                return *bad;
            }
            std::string error;
            // The typed name is UTF-8, so it goes through pathFromText rather than the path
            // constructor, which on Windows would read it in the ANSI code page.
            if (!server.openSplits(pathFromText(args.word(0)), &error)) {
                return CommandResult::failure("livesplit_open: " + error);
            }
            host.log().write("LiveSplit Server: opened " + args.word(0) + ", " +
                             std::to_string(server.segmentNames().size()) + " segments");
            return CommandResult::success();
        });

    console.addBuiltin("livesplit_status", "livesplit_status",
                       [&host, &server](const Words& words) {
                           CommandArgs args(words, "livesplit_status");
                           if (auto bad = args.checkCount(0, 0)) {
                               return *bad;
                           }
                           // A line sent just before (a console split) is in the table.
                           server.settle();
                           host.log().write(server.table());
                           return CommandResult::success();
                       });

    console.addBuiltin("livesplit_drop_clients", "livesplit_drop_clients",
                       [&server](const Words& words) {
                           CommandArgs args(words, "livesplit_drop_clients");
                           if (auto bad = args.checkCount(0, 0)) {
                               return *bad;
                           }
                           server.dropClients();
                           return CommandResult::success();
                       });

    console.addBuiltin("livesplit_hotkey", "livesplit_hotkey split|reset|undo|skip|pause",
                       [&server](const Words& words) {
                           CommandArgs args(words, "livesplit_hotkey split|reset|undo|skip|pause");
                           if (auto bad = args.checkCount(1, 1)) {
                               return *bad;
                           }
                           // The server decides which words are hotkeys; a false result is
                           // answered with the usage text, which lists them.
                           if (!server.pressHotkey(args.word(0))) {
                               return args.usageError();
                           }
                           return CommandResult::success();
                       });

    console.addBuiltin("livesplit_commands", "livesplit_commands 1.8.37|dev",
                       [&server](const Words& words) {
                           CommandArgs args(words, "livesplit_commands 1.8.37|dev");
                           if (auto bad = args.checkCount(1, 1)) {
                               return *bad;
                           }
                           const auto release = livesplit::parseRelease(args.word(0));
                           if (!release) {
                               return args.usageError();
                           }
                           server.setCommands(*release);
                           return CommandResult::success();
                       });

    console.addBuiltin("livesplit_replies", "livesplit_replies on|off",
                       [&server](const Words& words) {
                           CommandArgs args(words, "livesplit_replies on|off");
                           if (auto bad = args.checkCount(1, 1)) {
                               return *bad;
                           }
                           if (args.word(0) != "on" && args.word(0) != "off") {
                               return args.usageError();
                           }
                           // Only "on" and "off" get this far, so one comparison is enough:
                           // whatever is not "on" is "off".
                           server.setReplies(args.word(0) == "on");
                           return CommandResult::success();
                       });

    // The index of the first received line that no livesplit check has looked at yet. It is shared
    // through a pointer because the handler has to change it from a const call operator, and
    // because copies of the handler must advance the same cursor.
    auto cursor = std::make_shared<std::size_t>(0);
    console.addCheck("livesplit", [&server, cursor](const Words& words) {
        CommandArgs args(words, "expect livesplit LINES (comma separated, - for none)");
        if (auto bad = args.checkCount(2, 2)) {
            return *bad;
        }
        // Word 0 is the check's own name, so the list is word 1 and the expected count is two.
        const auto expected = splitCommas(args.word(1));
        std::vector<std::string> got;
        // Starts at the cursor and is raised by the predicate to the end of the lines it examined.
        std::size_t seen = *cursor;
        const bool matched = waitFor([&] {
            const auto received = server.received();
            // The predicate may run several times while lines arrive, so it rebuilds the list from
            // the cursor on each run; without the clear, earlier lines would be collected twice.
            got.clear();
            for (std::size_t i = *cursor; i < received.size(); ++i) {
                // Game time follows the run ten times a second, and the plugin asks where the
                // timer stands as often; `expect gametime` checks the one, the timer the other.
                if (!livesplit::isGameTimeLine(received[i].line) &&
                    !livesplit::isQueryLine(received[i].line)) {
                    got.push_back(received[i].line);
                }
            }
            // Counts the filtered lines too. With the cursor at 0 and a split, a query and a reset
            // received, got holds two lines and the cursor moves to 3. It moves after a mismatch
            // as well, so one failed check does not make the next one fail over the same lines.
            seen = received.size();
            // The lists must agree in full and in order: an extra line fails the check just as a
            // missing one does.
            return got == expected;
        });
        *cursor = seen;
        if (!matched) {
            return CommandResult::failure("expect livesplit: the server received " +
                                          joinCommas(got) + ", not " + joinCommas(expected));
        }
        return CommandResult::success();
    });

    console.addCheck("gametime", [&server](const Words& words) {
        CommandArgs args(words, "expect gametime SECONDS|-");
        if (auto bad = args.checkCount(2, 2)) {
            return *bad;
        }
        // "-": nothing has set the attempt's game time.
        const livesplit::ParsedTime expected = livesplit::parseTime(args.word(1));
        // A valid parse may still carry no value, which is how "-" comes through; only text that
        // is no time at all is refused here.
        if (!expected.valid) {
            return CommandResult::failure("expect gametime: \"" + args.word(1) +
                                          "\" is not a time in seconds");
        }
        // To 0.0001 s: a thousand of LiveSplit's 100-ns units.
        constexpr livesplit::Duration kTolerance = 1000;
        // Lives outside the predicate so that the failure message shows the last value polled.
        std::optional<livesplit::Duration> got;
        if (!waitFor([&] {
                got = server.gameTime();
                // With either side unset there is nothing to subtract, so the check passes only
                // when both are unset.
                if (!got || !expected.value) {
                    return !got && !expected.value;
                }
                // Both differences are tested, which bounds the gap on either side without an
                // absolute value. Expecting 10000000 units (1 s), the check accepts 9999000 to
                // 10001000.
                return *got - *expected.value <= kTolerance && *expected.value - *got <= kTolerance;
            })) {
            return CommandResult::failure(
                "expect gametime: the timer's game time is " +
                (got ? livesplit::formatTimeSpan(*got) : std::string("not set")) + ", not " +
                (expected.value ? livesplit::formatTimeSpan(*expected.value) : "unset"));
        }
        return CommandResult::success();
    });

    console.addCheck("timer", [&server](const Words& words) {
        CommandArgs args(words, "expect timer NotRunning|Running|Paused|Ended SPLIT_INDEX");
        if (auto bad = args.checkCount(3, 3)) {
            return *bad;
        }
        std::string error;
        auto phase = livesplit::parsePhase(args.word(1));
        auto index = args.integer(2, &error);
        // A wrong phase word is reported before a wrong index, although both have been parsed by
        // now.
        if (!phase) {
            return args.usageError();
        }
        if (!index) {
            return CommandResult::failure(error);
        }
        // Phase and index have to match in the same poll, so a timer that reaches the phase before
        // the split index keeps the check waiting.
        if (!waitFor([&] { return server.phase() == *phase && server.splitIndex() == *index; })) {
            return CommandResult::failure(std::string("expect timer: the timer is ") +
                                          livesplit::phaseName(server.phase()) +
                                          " at split index " + std::to_string(server.splitIndex()));
        }
        return CommandResult::success();
    });
}

}  // namespace emu
