// The ui_ commands: a script's hands on the plugin window.
#include "CommandArgs.h"
#include "UiDriver.h"

namespace emu {
namespace {

// Tab and item label, split at the slash by the driver.
constexpr const char* kMapChooser = "Map Tools/map";

// A path with spaces may be quoted or not; values follow it.
CommandResult typeInto(UiDriver& driver, const CommandArgs& args, bool enter) {
    if (args.count() < 2) {
        return args.usageError();
    }
    CommandResult result;
    // Tries the last word as the single value first, then the last three. For "Tab/Position 1 2 3"
    // the first pass looks for an item "Position 1 2"; when that is not drawn, the second finds
    // "Position" with three values.
    for (std::size_t values : {std::size_t{1}, std::size_t{3}}) {
        // Two or three words cannot hold a path and three values, so the first attempt's error
        // stands.
        if (args.count() < values + 1) {
            break;
        }
        std::string path;
        for (std::size_t i = 0; i + values < args.count(); ++i) {
            path += (i == 0 ? "" : " ") + args.word(i);
        }
        std::vector<std::string> typed;
        for (std::size_t i = args.count() - values; i < args.count(); ++i) {
            typed.push_back(args.word(i));
        }
        result = driver.type(path, typed, enter);
        // Only a path that was not found is worth reading another way; other errors, such as a
        // disabled field, are returned at once. This matches the wording of UiDriver's messages,
        // so changing it there stops three-value input from working.
        if (result.ok || result.error.find("was not drawn") == std::string::npos) {
            return result;
        }
    }
    return result;
}

}  // namespace

// The handlers keep a reference to driver, so it must outlive their registration in console.
void addUiCommands(Console& console, UiDriver& driver) {
    console.addBuiltin("ui_open", "ui_open", [&driver](const Words& words) {
        CommandArgs args(words, "ui_open");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        return driver.open();
    });
    console.addBuiltin("ui_close", "ui_close", [&driver](const Words& words) {
        CommandArgs args(words, "ui_close");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        return driver.close();
    });
    console.addBuiltin("ui_tab", "ui_tab TITLE", [&driver](const Words& words) {
        CommandArgs args(words, "ui_tab TITLE");
        if (args.count() < 1) {
            return args.usageError();
        }
        // Taking all the words lets a title with spaces go unquoted, as in ui_tab Map Tools.
        return driver.selectTab(args.rest(0));
    });
    console.addBuiltin("ui_tabs", "ui_tabs", [&driver](const Words& words) {
        CommandArgs args(words, "ui_tabs");
        if (auto bad = args.checkCount(0, 0)) {
            return *bad;
        }
        return driver.listTabs();
    });
    console.addBuiltin("ui_click", "ui_click PATH", [&driver](const Words& words) {
        CommandArgs args(words, "ui_click PATH");
        if (args.count() < 1) {
            return args.usageError();
        }
        return driver.click(args.rest(0));
    });
    console.addBuiltin("ui_check", "ui_check PATH on|off", [&driver](const Words& words) {
        CommandArgs args(words, "ui_check PATH on|off");
        if (args.count() < 2) {
            return args.usageError();
        }
        // The state is the last word and everything before it is the path: "Map Tools/Show grid
        // on" splits into "Map Tools/Show grid" and "on". Another last word is refused before the
        // window is touched.
        const std::string& state = args.word(args.count() - 1);
        if (state != "on" && state != "off") {
            return args.usageError();
        }
        std::string path;
        for (std::size_t i = 0; i + 1 < args.count(); ++i) {
            path += (i == 0 ? "" : " ") + args.word(i);
        }
        // The driver clicks only if the box differs from the wanted state, so repeating the
        // command is harmless.
        return driver.check(path, state == "on");
    });
    console.addBuiltin("ui_input", "ui_input PATH VALUE (three values for a three-field input)",
                       [&driver](const Words& words) {
                           // With true, Enter is pressed after each value, before the next field
                           // is clicked.
                           return typeInto(driver, CommandArgs(words, "ui_input PATH VALUE"), true);
                       });
    console.addBuiltin("ui_type", "ui_type PATH VALUE (typed without Enter)",
                       [&driver](const Words& words) {
                           return typeInto(driver, CommandArgs(words, "ui_type PATH VALUE"), false);
                       });
    console.addBuiltin("ui_pick_map", "ui_pick_map FILTER TITLE", [&driver](const Words& words) {
        CommandArgs args(words, "ui_pick_map FILTER TITLE");
        if (args.count() < 2) {
            return args.usageError();
        }
        // FILTER is one word, quoted if it has spaces; the rest is TITLE, which must equal the
        // row's whole text because rows are found by its hash.
        return driver.pickFromSearchableCombo(kMapChooser, args.word(0), args.rest(1));
    });
    console.addCheck("ui_text", [&driver](const Words& words) {
        CommandArgs args(words, "expect ui_text TEXT");
        if (args.count() < 2) {
            // Word 0 here is the check's own name, unlike in the commands above, so the text
            // starts at word 1.
            return args.usageError();
        }
        // The driver redraws and rereads until the text appears or the wait ends, so text that
        // shows up a little later still passes.
        return driver.expectText(args.rest(1));
    });
    console.addBuiltin("ui_screenshot", "ui_screenshot FILE.png", [&driver](const Words& words) {
        CommandArgs args(words, "ui_screenshot FILE.png");
        // Exactly one word, so a file name with spaces needs quotes.
        if (auto bad = args.checkCount(1, 1)) {
            return *bad;
        }
        return driver.screenshot(args.word(0));
    });
}

}  // namespace emu
