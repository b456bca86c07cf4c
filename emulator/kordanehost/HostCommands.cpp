// The host's own commands: plugins, windows, scripts and help.
#include "CommandArgs.h"
#include "Commands.h"
#include "Console.h"
#include "ConsoleWindow.h"
#include "Host.h"
#include "PathText.h"

namespace emu {
namespace {

// The class and version the plugin's record gives ("" for a plugin without a record).
std::string recordText(const Kordane::Plugin::LoadedPlugin& entry) {
    if (entry._details == nullptr) {
        return "";
    }
    // The text starts with a space so that callers can append it straight to a plugin name: class
    // "Foo" and version "1.2" give " (class Foo, version 1.2)", and a plugin without a record adds
    // nothing.
    return std::string(" (class ") + entry._details->className + ", version " +
           entry._details->version + ")";
}

// Finds the record from an owner id by asking the host for the owner of each loaded plugin's
// _filename until one matches. An id that no loaded plugin has gives an empty text, so the
// caller's line simply lacks the class and version.
std::string recordText(const Host& host, int owner) {
    for (const auto& entry : host.loadedPlugins()) {
        if (host.ownerOf(entry->_filename) == owner) {
            return recordText(*entry);
        }
    }
    return "";
}

// Builds the report for `plugin info`. The owner id is the key into three separate registries
// (hooks, notifiers, cvars), so the report covers what was registered under that id. The lines are
// gathered into one string and logged with a single write. The caller must pass the id of a loaded
// plugin, not 0.
void describePlugin(Host& host, const std::string& name, int owner) {
    std::string text = "Plugin " + name + recordText(host, owner) + " registered:";
    // Each list is fetched once and supplies both its count and its lines, so the two agree.
    const auto hooks = host.hooks().describeOwnedBy(owner);
    text += "\n  " + std::to_string(hooks.size()) + " hooks and drawables:";
    for (const auto& line : hooks) {
        text += "\n    " + line;
    }
    const auto commands = host.notifiers().namesOwnedBy(owner);
    text += "\n  " + std::to_string(commands.size()) + " console commands:";
    for (const auto& command : commands) {
        text += "\n    " + command;
    }
    const auto variables = host.cvars().namesOwnedBy(owner);
    text += "\n  " + std::to_string(variables.size()) + " console variables:";
    for (const auto& variable : variables) {
        // The lookup goes from name to variable to value; where no value comes back the line shows
        // empty quotes instead of failing.
        text += "\n    " + variable + " = \"" +
                host.cvars().value(host.cvars().find(variable)).value_or("") + "\"";
    }
    host.log().write(text);
}

}  // namespace

// The handlers keep a reference to the host, so they must not be run after it is gone. Each one
// checks its word count before it reads a word, and reports bad input through its CommandResult.
void addHostCommands(Console& console, Host& host) {
    console.addBuiltin(
        "plugin", "plugin load|unload|info NAME | plugin list", [&host](const Words& words) {
            CommandArgs args(words, "plugin load|unload|info NAME | plugin list");
            // `list` is the one form with a single word, so it has to be handled before the check
            // for exactly two words below, which would reject it.
            if (args.count() == 1 && args.word(0) == "list") {
                std::string text = "Loaded plugins:";
                for (const auto& entry : host.loadedPlugins()) {
                    text += "\n  " + entry->_filename + recordText(*entry);
                }
                host.log().write(text);
                return CommandResult::success();
            }
            if (auto bad = args.checkCount(2, 2)) {
                return *bad;
            }
            // Stays empty unless loading or unloading gives a reason, so a finished `info` also
            // leaves through the success branch at the end.
            std::string error;
            if (args.word(0) == "info") {
                const int owner = host.ownerOf(args.word(1));
                // Owner ids of loaded plugins are never 0, which makes 0 the test for a name that
                // is not loaded.
                if (owner == 0) {
                    return CommandResult::failure("plugin " + args.word(1) + " is not loaded");
                }
                describePlugin(host, args.word(1), owner);
            } else if (args.word(0) == "load") {
                error = host.loadPlugin(args.word(1));
            } else if (args.word(0) == "unload") {
                // When the command runs inside a host callback, the unload waits until that
                // callback has returned, so the plugin can still be loaded when this line is done.
                error = host.unloadPlugin(args.word(1));
            } else {
                return args.usageError();
            }
            return error.empty() ? CommandResult::success() : CommandResult::failure(error);
        });

    console.addBuiltin("togglemenu", "togglemenu NAME", [&host](const Words& words) {
        CommandArgs args(words, "togglemenu NAME");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        if (!host.toggleMenu(args.word(0))) {
            return CommandResult::failure("no window named " + args.word(0));
        }
        return CommandResult::success();
    });

    console.addBuiltin("kpm_install", "kpm_install N", [&host](const Words& words) {
        CommandArgs args(words, "kpm_install N");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        // Used twice: first for the reason the number could not be read, which fails the command,
        // then for the result of the installation, which is only logged.
        std::string error;
        auto packageId = args.integer(0, &error);
        if (!packageId) {
            return CommandResult::failure(error);
        }
        error = host.installPackage(*packageId);
        if (!error.empty()) {
            // Not a failure of the command: the host's plugin manager just has nothing to offer.
            host.log().write("kpm_install: " + error);
        }
        return CommandResult::success();
    });

    console.addBuiltin("toggleconsole", "toggleconsole", [&host](const Words& words) {
        CommandArgs args(words, "toggleconsole");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        host.consoleWindow().toggle();
        return CommandResult::success();
    });

    console.addBuiltin("quit", "quit", [&host](const Words& words) {
        CommandArgs args(words, "quit");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        // Only sets a flag; the command still returns normally, and the session ends once whoever
        // polls quitRequested() sees it.
        host.requestQuit();
        return CommandResult::success();
    });

    console.addBuiltin("exec", "exec FILE", [&host](const Words& words) {
        CommandArgs args(words, "exec FILE");
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        // The script's own result becomes the result of `exec`, so a failure that runScript
        // reports is passed on to whoever typed the command.
        return host.console().runScript(pathFromText(args.word(0)));
    });

    console.addBuiltin("help", "help [COMMAND]", [&host](const Words& words) {
        CommandArgs args(words, "help [COMMAND]");
        if (auto bad = args.checkCount(0, 1)) {
            return *bad;
        }
        if (args.count() == 1) {
            auto usage = host.console().usage(args.word(0));
            // Looks among the host's own commands; a name without a usage text there is an error,
            // not an empty answer.
            if (!usage) {
                return CommandResult::failure("no host command named " + args.word(0));
            }
            host.log().write("usage: " + *usage);
            return CommandResult::success();
        }
        std::string text = "Host commands:";
        for (const auto& name : host.console().builtinNames()) {
            // Dereferenced without a check: this relies on usage() having a text for each name
            // that builtinNames() returns.
            text += "\n  " + *host.console().usage(name);
        }
        text +=
            "\nPlugin commands and variables are typed by name; a variable's name alone "
            "prints its value.";
        host.log().write(text);
        return CommandResult::success();
    });
}

}  // namespace emu
