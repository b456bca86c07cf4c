// The sim_ commands: a person's or a script's hands on the simulated game.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <thread>

#include "CommandArgs.h"
#include "Commands.h"
#include "Console.h"
#include "GameEvents.h"
#include "Host.h"
#include "InputFields.h"
#include "KismetText.h"
#include "NumberParse.h"
#include "PathText.h"

namespace emu {
namespace {

// 120 ticks a second for 3600 seconds make 432000, the limit for sim_tick and sim_wait alike.
constexpr long kMaxTicksPerCommand = 120L * 60 * 60;  // one simulated hour

CommandResult notInGame() {
    return CommandResult::failure("not in a game; enter one with sim_map or sim_tutorial");
}

// formatFloat prints the shortest form, so a vector reads like "(1.5, 0, -20)".
std::string text(const Vector& v) {
    return "(" + formatFloat(v.X) + ", " + formatFloat(v.Y) + ", " + formatFloat(v.Z) + ")";
}

std::string text(const Rotator& r) {
    return "(" + std::to_string(r.Pitch) + ", " + std::to_string(r.Yaw) + ", " +
           std::to_string(r.Roll) + ")";
}

// Each field is written with a space before it, as in " throttle 1 steer 0", so the caller can
// append the result straight after a label. The names come from inputFieldNames, which is why the
// lookup is dereferenced without a check.
std::string text(const ControllerInput& input) {
    std::string out;
    for (const auto& name : inputFieldNames()) {
        out += " " + name + " " + formatFloat(*readInputField(input, name));
    }
    return out;
}

const char* modeWord(GameMode mode) {
    switch (mode) {
        case GameMode::Freeplay:
            return "freeplay";
        case GameMode::Online:
            return "online";
        case GameMode::Client:
            return "client";
        case GameMode::Tutorial:
            return "tutorial";
    }
    // Reached only by a value that is none of the enumerators; leaving out a default case lets
    // compilers warn when a new mode has no word.
    return "?";
}

// Runs the ticks one after another on the calling thread, so they are done when the command
// returns. Zero ticks succeed and do nothing.
CommandResult runTicks(Host& host, long ticks) {
    for (long i = 0; i < ticks; ++i) {
        host.tick();
    }
    return CommandResult::success();
}

// Applies fn to the local car under the world's lock; fails outside a game.
template <typename Fn>
CommandResult withLocalCar(Host& host, Fn fn) {
    // Held from the lookup until fn returns, so the car cannot be removed by other code that takes
    // this lock while fn writes to it. It also means fn should be short and must not wait for
    // another thread that needs the world.
    std::lock_guard lock(host.world().mutex());
    Car* car = host.world().localCar();
    if (car == nullptr) {
        return notInGame();
    }
    fn(*car);
    return CommandResult::success();
}

// Collects the whole report in a string and logs it in a single write. The game part is read under
// one hold of the world's lock, so cars, balls and kismet values belong to the same moment.
void printState(Host& host) {
    std::ostringstream out;
    World& world = host.world();
    {
        std::lock_guard lock(world.mutex());
        if (!world.inGame()) {
            out << "main menu: no game";
        } else {
            // The match is dereferenced only in this branch, after inGame has said there is one.
            const Match& match = *world.match();
            out << "map " << match.map << " (" << modeWord(match.mode) << ")";
            for (Handle handle : match.players) {
                const Player* player = world.findPlayer(handle);
                // Relies on every handle in the match's player list leading to a player, and that
                // player to a car, since neither pointer is checked here.
                const Car* car = world.findCar(player->car);
                out << "\ncar of player " << player->id << " \"" << player->name << "\": location "
                    << text(car->body.location) << " rotation " << text(car->body.rotation)
                    << " velocity " << text(car->body.velocity) << " boost "
                    << formatFloat(car->boost);
                // Shows lastUsed, a different field from the held input that sim_input writes, so
                // the two may differ in a report.
                out << "\n  input used:" << text(car->lastUsed);
            }
            for (Handle handle : match.balls) {
                const Ball* ball = world.findBall(handle);
                out << "\nball: location " << text(ball->body.location) << " velocity "
                    << text(ball->body.velocity);
            }
            for (const auto& [name, variable] : match.kismet) {
                out << "\nkismet " << name << " " << kismetTypeWord(variable.type) << " "
                    << kismetValueText(variable);
            }
        }
    }
    // The console variables are read after the world's lock has been dropped, and are listed in
    // the main menu too. One without a value is printed as an empty string.
    for (const auto& name : host.cvars().names()) {
        out << "\ncvar " << name << " = \""
            << host.cvars().value(host.cvars().find(name)).value_or("") << "\"";
    }
    host.log().write(out.str());
}

// TO stays inside the host's folder: relative, and without "..".
CommandResult copyIntoHostFolder(Host& host, const std::string& from, const std::string& to) {
    const std::filesystem::path target = pathFromText(to);
    // On Windows is_absolute alone is not enough: "C:file" has a root name but no root directory,
    // "\file" has the directory but no name, and neither counts as absolute, yet appending either
    // to the host folder would lead away from it.
    if (target.empty() || target.is_absolute() || target.has_root_name() ||
        target.has_root_directory()) {
        return CommandResult::failure("TO must be a path relative to the host folder: " + to);
    }
    for (const auto& part : target) {
        // Whole components are compared, so a name such as "a..b" passes. "maps/../x" is refused
        // even though it would end up inside the folder.
        if (part == "..") {
            return CommandResult::failure("TO must stay inside the host folder: " + to);
        }
    }
    const std::filesystem::path destination = host.kordanePath() / target;
    std::error_code error;
    // A folder that already exists is not an error. From here each step runs only while `error` is
    // clear, so the first failure is the one reported.
    std::filesystem::create_directories(destination.parent_path(), error);
    // Beside the destination first, then moved over it: the Windows runtime's copy_file refuses
    // to overwrite ("File exists") whatever the options say, and a rename replaces on both.
    auto partial = destination;
    partial += ".partial";
    if (!error) {
        // Clears what an interrupted copy may have left, because copy_file without options refuses
        // an existing file. Removing a file that is not there sets no error.
        std::filesystem::remove(partial, error);
    }
    if (!error) {
        std::filesystem::copy_file(pathFromText(from), partial, error);
    }
    if (!error) {
        // The destination changes only in this step, so a copy that fails halfway leaves the
        // previous file as it was.
        std::filesystem::rename(partial, destination, error);
    }
    if (error) {
        // The cleanup has its own error code; reusing `error` would replace the reason for the
        // failure before it is put into the message below.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
    }
    if (error) {
        return CommandResult::failure("cannot copy " + from + " to " + to + ": " + error.message());
    }
    return CommandResult::success();
}

}  // namespace

// The handlers share one order of work: count the words, parse them, check ranges, and only then
// change the game. They keep a reference to the host, which therefore has to outlive the console's
// use of them.
void addSimCommands(Console& console, Host& host) {
    console.addBuiltin("sim_map", "sim_map NAME [freeplay|online|client]",
                       [&host](const Words& words) {
                           CommandArgs args(words, "sim_map NAME [freeplay|online|client]");
                           if (auto bad = args.checkCount(1, 2)) {
                               return *bad;
                           }
                           // The mode when the second word is left out. The word "freeplay"
                           // changes nothing and merely avoids the usage error below; "tutorial"
                           // is not accepted here, as sim_tutorial enters that mode.
                           GameMode mode = GameMode::Freeplay;
                           if (args.count() == 2) {
                               const std::string& word = args.word(1);
                               if (word == "online") {
                                   mode = GameMode::Online;
                               } else if (word == "client") {
                                   mode = GameMode::Client;
                               } else if (word != "freeplay") {
                                   return args.usageError();
                               }
                           }
                           host.enterMap(args.word(0), mode);
                           return CommandResult::success();
                       });

    console.addBuiltin("sim_tutorial", "sim_tutorial basic|advanced", [&host](const Words& words) {
        CommandArgs args(words, "sim_tutorial basic|advanced");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        if (args.word(0) != "basic" && args.word(0) != "advanced") {
            return args.usageError();
        }
        host.enterTutorial(args.word(0));
        return CommandResult::success();
    });

    console.addBuiltin("sim_leave", "sim_leave", [&host](const Words& words) {
        CommandArgs args(words, "sim_leave");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        host.leaveGame();
        return CommandResult::success();
    });

    console.addBuiltin("sim_tick", "sim_tick [N]", [&host](const Words& words) {
        CommandArgs args(words, "sim_tick [N]");
        if (auto bad = args.checkCount(0, 1)) {
            return *bad;
        }
        std::string error;
        long ticks = 1;
        if (args.count() == 1) {
            // Used only when a count was typed; a bare sim_tick keeps the single tick set above.
            auto value = args.integer(0, &error);
            if (!value) {
                return CommandResult::failure(error);
            }
            // Zero is allowed. The upper limit keeps a mistyped number from blocking the console
            // for a very long run.
            if (*value < 0 || *value > kMaxTicksPerCommand) {
                return CommandResult::failure("tick count must lie between 0 and " +
                                              std::to_string(kMaxTicksPerCommand));
            }
            ticks = *value;
        }
        return runTicks(host, ticks);
    });

    console.addBuiltin("sim_wait", "sim_wait SECONDS", [&host](const Words& words) {
        CommandArgs args(words, "sim_wait SECONDS");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        std::string error;
        auto seconds = args.number(0, &error);
        if (!seconds) {
            return CommandResult::failure(error);
        }
        // Rounds to the nearest tick instead of cutting off: at 120 ticks a second 0.1 s is 12
        // ticks, and a quotient just under 12 would otherwise lose one.
        const double ticks = std::round(*seconds / Host::kTickSeconds);
        // The range is tested on the rounded count, while it is still a double, because converting
        // a value that does not fit into long is undefined. A tiny negative time such as -0.001 s
        // rounds to zero ticks and passes.
        if (ticks < 0 || ticks > kMaxTicksPerCommand) {
            return CommandResult::failure("seconds must lie between 0 and 3600");
        }
        return runTicks(host, static_cast<long>(ticks));
    });

    // A game that is not real-time ticks far faster than the plugin's own threads may run on a
    // busy machine: a script that needs what such a thread does between two ticks (an answer
    // from LiveSplit read on the plugin's I/O thread) gives it wall-clock time here, with the
    // game standing between ticks, as it stands between two frames.
    console.addBuiltin("sim_idle", "sim_idle MILLISECONDS", [](const Words& words) {
        CommandArgs args(words, "sim_idle MILLISECONDS");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        std::string error;
        auto milliseconds = args.number(0, &error);
        if (!milliseconds) {
            return CommandResult::failure(error);
        }
        if (*milliseconds < 0 || *milliseconds > 10000) {
            return CommandResult::failure("milliseconds must lie between 0 and 10000");
        }
        // The duration is kept in double, so fractions of a millisecond count. The sleep blocks
        // the calling thread, hence the limit of ten seconds.
        std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(*milliseconds));
        return CommandResult::success();
    });

    const std::string kismetUsage =
        "sim_kismet NAME bool|int|float|vector|string|objectlist|actor [VALUE]";
    // The usage text is captured by copy, since the local string is gone by the time the handler
    // runs.
    console.addBuiltin("sim_kismet", kismetUsage, [&host, kismetUsage](const Words& words) {
        CommandArgs args(words, kismetUsage);
        // There is no upper limit, because a value may span several words: a vector takes three,
        // and a string may contain spaces.
        if (args.count() < 2) {
            return args.usageError();
        }
        auto type = parseKismetType(args.word(1));
        if (!type) {
            return args.usageError();
        }
        KismetVariable variable;
        variable.name = args.word(0);
        variable.type = *type;
        const bool hasValue = args.count() > 2;
        // In "sim_kismet Spot vector 1 2 3" the value is everything from word 2 on, "1 2 3".
        // Without a value the variable is defined with its type and the default contents of
        // KismetVariable.
        auto filled = hasValue ? withKismetValue(variable, args.rest(2)) : variable;
        if (!filled) {
            return CommandResult::failure("\"" + args.rest(2) + "\" is not a " + args.word(1) +
                                          " value; usage: " + kismetUsage);
        }
        if (!host.world().defineKismet(*filled)) {
            return CommandResult::failure("no main sequence outside a map; enter one with sim_map");
        }
        return CommandResult::success();
    });

    console.addBuiltin("sim_kismet_remove", "sim_kismet_remove NAME", [&host](const Words& words) {
        CommandArgs args(words, "sim_kismet_remove NAME");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        if (!host.world().removeKismet(args.word(0))) {
            return CommandResult::failure("no kismet variable named " + args.word(0));
        }
        return CommandResult::success();
    });

    console.addBuiltin("sim_car", "sim_car X Y Z [PITCH YAW ROLL]", [&host](const Words& words) {
        CommandArgs args(words, "sim_car X Y Z [PITCH YAW ROLL]");
        // Tested by hand because checkCount takes a range, and 3 to 6 would let four or five
        // numbers through.
        if (args.count() != 3 && args.count() != 6) {
            return args.usageError();
        }
        std::string error;
        auto location = args.vector(0, &error);
        std::optional<Rotator> rotation;
        // The rotation is parsed only after a good location, so `error` holds the message for the
        // first part that failed.
        if (location && args.count() == 6) {
            rotation = args.rotator(3, &error);
            if (!rotation) {
                return CommandResult::failure(error);
            }
        }
        if (!location) {
            return CommandResult::failure(error);
        }
        // Both parts have been parsed by now, so a bad rotation leaves the car where it was. With
        // three numbers the car keeps its rotation, and its velocity stays in either case.
        return withLocalCar(host, [&](Car& car) {
            car.body.location = *location;
            if (rotation) {
                car.body.rotation = *rotation;
            }
        });
    });

    console.addBuiltin(
        "sim_car_velocity", "sim_car_velocity VX VY VZ", [&host](const Words& words) {
            CommandArgs args(words, "sim_car_velocity VX VY VZ");
            if (auto bad = args.checkCount(3, 3)) {
                return *bad;
            }
            std::string error;
            auto velocity = args.vector(0, &error);
            if (!velocity) {
                return CommandResult::failure(error);
            }
            return withLocalCar(host, [&](Car& car) { car.body.velocity = *velocity; });
        });

    console.addBuiltin("sim_boost", "sim_boost AMOUNT", [&host](const Words& words) {
        CommandArgs args(words, "sim_boost AMOUNT");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        std::string error;
        auto amount = args.number(0, &error);
        if (!amount) {
            return CommandResult::failure(error);
        }
        // The amount is stored as typed, with no range check in this handler.
        return withLocalCar(host, [&](Car& car) { car.boost = *amount; });
    });

    console.addBuiltin("sim_ball", "sim_ball X Y Z", [&host](const Words& words) {
        CommandArgs args(words, "sim_ball X Y Z");
        if (auto bad = args.checkCount(3, 3)) {
            return *bad;
        }
        std::string error;
        auto location = args.vector(0, &error);
        if (!location) {
            return CommandResult::failure(error);
        }
        World& world = host.world();
        // One hold covers the test for a game, the search for a ball and the write, so the match
        // cannot end in between through code that takes this lock.
        std::lock_guard lock(world.mutex());
        if (!world.inGame()) {
            return notInGame();
        }
        // A match without a ball gets one at the given place. Otherwise the first ball is moved
        // and keeps its velocity; further balls are not touched.
        if (world.match()->balls.empty()) {
            world.spawnBall(*location);
        } else {
            world.findBall(world.match()->balls.front())->body.location = *location;
        }
        return CommandResult::success();
    });

    const std::string inputUsage =
        "sim_input FIELD VALUE (FIELD: throttle, steer, pitch, yaw, "
        "roll, dodgeforward, dodgestrafe, handbrake, jump, boost, "
        "holdingboost)";
    console.addBuiltin("sim_input", inputUsage, [&host, inputUsage](const Words& words) {
        CommandArgs args(words, inputUsage);
        if (auto bad = args.checkCount(2, 2)) {
            return *bad;
        }
        std::string error;
        auto value = args.number(1, &error);
        if (!value) {
            return CommandResult::failure(error);
        }
        // Tries the name on a throwaway input first. A wrong name is thus reported even outside a
        // game, and the result of the second write needs no check, since the same field and value
        // have just been accepted.
        ControllerInput probe;
        if (!writeInputField(probe, args.word(0), *value)) {
            return CommandResult::failure("no input field named " + args.word(0) +
                                          "; usage: " + inputUsage);
        }
        return withLocalCar(host,
                            [&](Car& car) { writeInputField(car.held, args.word(0), *value); });
    });

    console.addBuiltin(
        "sim_player_add", "sim_player_add ID NAME [X Y Z]", [&host](const Words& words) {
            CommandArgs args(words, "sim_player_add ID NAME [X Y Z]");
            // The coordinates come as a full set or not at all. NAME is a single word, which keeps
            // the positions of the numbers fixed.
            if (args.count() != 2 && args.count() != 5) {
                return args.usageError();
            }
            std::string error;
            auto id = args.integer(0, &error);
            // Starts out filled, so that leaving out the coordinates means a default Vector, while
            // a failed parse below empties it and is caught by the same test as a bad ID.
            std::optional<Vector> location = Vector{};
            if (id && args.count() == 5) {
                location = args.vector(2, &error);
            }
            if (!id || !location) {
                return CommandResult::failure(error);
            }
            std::lock_guard lock(host.world().mutex());
            if (!host.world().inGame()) {
                return notInGame();
            }
            // addPlayer returns 0 instead of a handle when the ID is already in use.
            if (host.world().addPlayer(*id, args.word(1), *location) == 0) {
                return CommandResult::failure("player ID " + args.word(0) + " is taken");
            }
            return CommandResult::success();
        });

    console.addBuiltin("sim_player_move", "sim_player_move ID X Y Z", [&host](const Words& words) {
        CommandArgs args(words, "sim_player_move ID X Y Z");
        if (auto bad = args.checkCount(4, 4)) {
            return *bad;
        }
        std::string error;
        auto id = args.integer(0, &error);
        // Stays empty when the ID is bad, so the one check below covers both arguments, and the ID
        // may be dereferenced after it.
        auto location = id ? args.vector(1, &error) : std::nullopt;
        if (!location) {
            return CommandResult::failure(error);
        }
        std::lock_guard lock(host.world().mutex());
        Player* player = host.world().findPlayerById(*id);
        // An unknown ID and a player without a car both end in a null pointer and give the same
        // message.
        Car* car = player ? host.world().findCar(player->car) : nullptr;
        if (car == nullptr) {
            return CommandResult::failure("no player with ID " + args.word(0));
        }
        car->body.location = *location;
        return CommandResult::success();
    });

    console.addBuiltin("sim_player_remove", "sim_player_remove ID", [&host](const Words& words) {
        CommandArgs args(words, "sim_player_remove ID");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        std::string error;
        auto id = args.integer(0, &error);
        if (!id) {
            return CommandResult::failure(error);
        }
        if (!host.world().removePlayer(*id)) {
            return CommandResult::failure("no other player with ID " + args.word(0));
        }
        return CommandResult::success();
    });

    // A row of the table below: the word typed at the console and the game event it reports.
    struct Report {
        const char* command;
        const char* event;
    };
    // Another command that merely reports an event needs only a row here.
    static constexpr Report kReports[] = {
        {"sim_goal", events::kTutorialHitGoal},
        {"sim_ball_explode", events::kBallExplode},
        {"sim_popup", events::kShowModalObject},
        {"sim_reset_shot", events::kPlayerResetTraining},
    };
    for (const auto& report : kReports) {
        // The row, two pointers, is copied into the handler, so each command keeps its own event
        // after the loop has moved on.
        console.addBuiltin(report.command, report.command, [&host, report](const Words& words) {
            CommandArgs args(words, report.command);
            if (auto bad = args.checkCount(0, 0)) {
                return *bad;
            }
            // Events are reported only during a game. The handler itself changes nothing in the
            // world; it only passes the event to the host.
            if (!host.world().inGame()) {
                return notInGame();
            }
            host.reportPost(report.event);
            return CommandResult::success();
        });
    }

    console.addBuiltin("sim_state", "sim_state", [&host](const Words& words) {
        CommandArgs args(words, "sim_state");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        printState(host);
        return CommandResult::success();
    });

    // A person putting a file into the host's folder, as a runner drops in a shared map file.
    console.addBuiltin("sim_copy_file", "sim_copy_file FROM TO (TO: a path in the host folder)",
                       [&host](const Words& words) {
                           CommandArgs args(words, "sim_copy_file FROM TO");
                           if (auto bad = args.checkCount(2, 2)) {
                               return *bad;
                           }
                           // FROM may be any path and is handed on as typed; the limits in
                           // copyIntoHostFolder apply to TO.
                           return copyIntoHostFolder(host, args.word(0), args.word(1));
                       });
}

}  // namespace emu
