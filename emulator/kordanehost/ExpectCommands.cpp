// The expect checks: a script states what must hold and stops when it does not.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

#include "CommandArgs.h"
#include "Commands.h"
#include "Console.h"
#include "Host.h"
#include "InputFields.h"
#include "KismetText.h"
#include "NumberParse.h"
#include "WaitFor.h"

namespace emu {
namespace {

// Game values may be off by a hundredth: 92.995 passes for 93, 93.02 does not.
constexpr float kGameTolerance = 0.01f;
constexpr float kCvarTolerance = 0.0001f;

// The limit itself counts as near. A NaN on either side makes the comparison false, so such a
// check fails.
bool near(float a, float b, float tolerance) {
    return std::fabs(a - b) <= tolerance;
}

}  // namespace

// Collects the checks in a local map and hands them to the console at the end. In each one word 0
// is the check's own name, so "expect cvar NAME VALUE" arrives as three words and NAME is word 1.
// The lambdas keep a reference to host, which must outlive the console.
void addExpectCommands(Console& console, Host& host) {
    // Shared ownership keeps the position alive after this function returns, and lets it persist
    // from one "expect log" to the next.
    auto logCursor = std::make_shared<std::size_t>(0);
    std::map<std::string, Console::Builtin> checks;

    checks["log"] = [&host, logCursor](const Words& words) {
        CommandArgs args(words, "expect log TEXT");
        if (args.count() < 2) {
            return args.usageError();
        }
        const std::string text = args.rest(1);
        // Waits up to kWaitForOtherThreads, because a line logged from another thread may not have
        // arrived when the script gets here.
        if (!host.log().waitForEntryContaining(text, logCursor.get(), kWaitForOtherThreads)) {
            return CommandResult::failure("expect log: no console line containing \"" + text +
                                          "\" since the previous expect log");
        }
        return CommandResult::success();
    };

    // For what must have been said a number of times, or never: counts every line kept so far,
    // without waiting (a line a plugin logs from another thread may come later).
    checks["log_count"] = [&host](const Words& words) {
        CommandArgs args(words, "expect log_count N TEXT");
        if (args.count() < 3) {
            return args.usageError();
        }
        std::string error;
        const auto expected = args.integer(1, &error);
        if (!expected) {
            return CommandResult::failure(error);
        }
        const std::string text = args.rest(2);
        const auto entries = host.log().entries();
        // Counts entries, not occurrences: one entry that holds the text twice adds one. Passing 0
        // as N asserts that the text was not logged.
        const auto count = std::count_if(entries.begin(), entries.end(), [&](const auto& entry) {
            return entry.find(text) != std::string::npos;
        });
        if (count != *expected) {
            return CommandResult::failure("expect log_count: " + std::to_string(count) +
                                          " console lines contain \"" + text + "\", not " +
                                          std::to_string(*expected));
        }
        return CommandResult::success();
    };

    checks["cvar"] = [&host](const Words& words) {
        CommandArgs args(words, "expect cvar NAME VALUE");
        if (auto bad = args.checkCount(3, 3)) {
            return *bad;
        }
        // A handle of 0 means that no variable has this name.
        const auto handle = host.cvars().find(args.word(1));
        if (handle == 0) {
            return CommandResult::failure("expect cvar: no variable named " + args.word(1));
        }
        const std::string actual = host.cvars().value(handle).value_or("");
        const auto a = parseFloat(actual);
        const auto b = parseFloat(args.word(2));
        // Equal text passes first, so values that are not numbers can be compared; otherwise both
        // sides must parse as numbers, and then "0.50" passes for "0.5".
        if (actual == args.word(2) || (a && b && near(*a, *b, kCvarTolerance))) {
            return CommandResult::success();
        }
        return CommandResult::failure("expect cvar: " + args.word(1) + " is \"" + actual +
                                      "\", not \"" + args.word(2) + "\"");
    };

    checks["kismet"] = [&host](const Words& words) {
        CommandArgs args(words, "expect kismet NAME VALUE");
        if (args.count() < 3) {
            return args.usageError();
        }
        // Held to the end of the check, because match and the iterator refer to data inside the
        // world that another thread could change.
        std::lock_guard lock(host.world().mutex());
        const auto& match = host.world().match();
        if (!match) {
            return CommandResult::failure("expect kismet: not in a map");
        }
        auto it = match->kismet.find(args.word(1));
        if (it == match->kismet.end()) {
            return CommandResult::failure("expect kismet: no variable named " + args.word(1));
        }
        // The value is the rest of the line from word 2 on, so it may consist of several words.
        if (!kismetValueEquals(it->second, args.rest(2))) {
            return CommandResult::failure("expect kismet: " + args.word(1) + " is " +
                                          kismetValueText(it->second) + ", not " + args.rest(2));
        }
        return CommandResult::success();
    };

    checks["car"] = [&host](const Words& words) {
        CommandArgs args(words, "expect car X Y Z");
        if (auto bad = args.checkCount(4, 4)) {
            return *bad;
        }
        std::string error;
        auto expected = args.vector(1, &error);
        if (!expected) {
            return CommandResult::failure(error);
        }
        // The car pointer below belongs to the world, so it is used only while this lock is held.
        std::lock_guard lock(host.world().mutex());
        Car* car = host.world().localCar();
        if (car == nullptr) {
            return CommandResult::failure("expect car: there is no local car");
        }
        const Vector& at = car->body.location;
        // Each axis is compared by itself, not the distance: a car 0.009 off on all three axes
        // passes, though it is about 0.0156 away.
        if (!near(at.X, expected->X, kGameTolerance) || !near(at.Y, expected->Y, kGameTolerance) ||
            !near(at.Z, expected->Z, kGameTolerance)) {
            return CommandResult::failure("expect car: the car is at " + formatFloat(at.X) + " " +
                                          formatFloat(at.Y) + " " + formatFloat(at.Z));
        }
        return CommandResult::success();
    };

    checks["boost"] = [&host](const Words& words) {
        CommandArgs args(words, "expect boost AMOUNT");
        if (auto bad = args.checkCount(2, 2)) {
            return *bad;
        }
        std::string error;
        auto expected = args.number(1, &error);
        if (!expected) {
            return CommandResult::failure(error);
        }
        std::lock_guard lock(host.world().mutex());
        Car* car = host.world().localCar();
        if (car == nullptr) {
            return CommandResult::failure("expect boost: there is no local car");
        }
        // The message names only the actual amount, as the expected one stands in the script line.
        if (!near(car->boost, *expected, kGameTolerance)) {
            return CommandResult::failure("expect boost: the car has " + formatFloat(car->boost));
        }
        return CommandResult::success();
    };

    checks["balls"] = [&host](const Words& words) {
        CommandArgs args(words, "expect balls N");
        if (auto bad = args.checkCount(2, 2)) {
            return *bad;
        }
        std::string error;
        auto expected = args.integer(1, &error);
        if (!expected) {
            return CommandResult::failure(error);
        }
        std::lock_guard lock(host.world().mutex());
        // Outside a game the count is 0, so "expect balls 0" passes there and does not fail for
        // want of a match.
        const int actual =
            host.world().inGame() ? static_cast<int>(host.world().match()->balls.size()) : 0;
        if (actual != *expected) {
            return CommandResult::failure("expect balls: the game has " + std::to_string(actual));
        }
        return CommandResult::success();
    };

    checks["game_command"] = [&host](const Words& words) {
        CommandArgs args(words, "expect game_command TEXT");
        if (args.count() < 2) {
            return args.usageError();
        }
        const std::string text = args.rest(1);
        // Taking the commands empties the host's list, whether or not the check then passes. If
        // two commands were handed over, one check uses up both, and a second check sees only what
        // came later.
        const auto handed = host.takeGameCommands();
        for (const auto& line : handed) {
            // The whole line must match, unlike "expect log", which looks for a part of one.
            if (line == text) {
                return CommandResult::success();
            }
        }
        std::string seen;
        for (const auto& line : handed) {
            // Builds a list such as "a", "b": the first item opens with a quote, later ones with a
            // comma and a quote.
            seen += (seen.empty() ? "\"" : ", \"") + line + "\"";
        }
        return CommandResult::failure("expect game_command: the game was not handed \"" + text +
                                      "\" (it was handed: " + (seen.empty() ? "nothing" : seen) +
                                      ")");
    };

    checks["input"] = [&host](const Words& words) {
        CommandArgs args(words, "expect input FIELD VALUE");
        if (auto bad = args.checkCount(3, 3)) {
            return *bad;
        }
        std::string error;
        auto expected = args.number(2, &error);
        if (!expected) {
            return CommandResult::failure(error);
        }
        std::lock_guard lock(host.world().mutex());
        Car* car = host.world().localCar();
        if (car == nullptr) {
            return CommandResult::failure("expect input: there is no local car");
        }
        // lastUsed is what Host::runCarInput stored after the pre hooks had changed the input, not
        // what the script holds down. A newly held value therefore shows only after a tick has
        // run.
        auto actual = readInputField(car->lastUsed, args.word(1));
        if (!actual) {
            return CommandResult::failure("expect input: no input field named " + args.word(1));
        }
        if (!near(*actual, *expected, kGameTolerance)) {
            return CommandResult::failure("expect input: " + args.word(1) + " was " +
                                          formatFloat(*actual));
        }
        return CommandResult::success();
    };

    // The functions are moved out, which is fine as the map is dropped right after.
    for (auto& [name, check] : checks) {
        console.addCheck(name, std::move(check));
    }
}

}  // namespace emu
