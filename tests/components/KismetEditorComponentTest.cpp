// The Kismet Editor tab and the list command, in the plugin loaded into the stand-in host.
#include "components/KismetEditorComponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "OverlayInput.h"
#include "PluginInHost.h"
#include "components/KismetTrace.h"
#include "components/KismetVariableManager.h"

namespace {

// Tests the variable editor, the list command and the change trace through the same command host,
// plus the trace's text formatting on its own. Commands create or change variables, a tick lets
// the store see them, and the results are read from the game, the log or the store. The tab and
// the trace share one store per plugin, so its reading depends on which of them is active. One
// case draws the tab from a second thread while the test's thread ticks.
class KismetEditorTest : public testing_support::PluginInHost {
  protected:
    std::vector<std::string> listed() {
        // The log size is taken before the command runs, so only the lines it adds are returned,
        // whatever earlier commands logged.
        const auto before = host->log().size();
        run("speedrun_kismet_list");
        const auto entries = host->log().entries();
        return {entries.begin() + static_cast<long>(before), entries.end()};
    }
};

TEST_F(KismetEditorTest, ListCommandPrintsEveryVariableBetweenItsTwoLines) {
    // No map is loaded yet, so the store is empty and the two framing lines stand alone.
    EXPECT_EQ(listed(), (std::vector<std::string>{"Listing all kismet variables:",
                                                  "All kismet variables have been listed."}));
    run("sim_map test");
    run("sim_kismet Level int 3");
    run("sim_kismet Spawn vector 1 2 3");
    run("sim_kismet Timer bool false");
    run("sim_tick");
    EXPECT_EQ(listed(),
              (std::vector<std::string>{"Listing all kismet variables:", "Level: 3",
                                        "Spawn: Vec(1.000000, 2.000000, 3.000000)", "Timer: false",
                                        "All kismet variables have been listed."}));
}

TEST_F(KismetEditorTest, EditorsWriteOnEnterOrStepButtonsOnlyAndStringsAreReadOnly) {
    run("sim_map test");
    run("sim_kismet Level int 3");
    run("sim_kismet Speed float 1.5");
    run("sim_kismet Timer bool false");
    run("sim_kismet displaytimer string 00:00");
    run("sim_tick");
    run("ui_open");
    run("ui_tab Kismet Editor");
    // Typing without committing must leave the game at 3, even after four more ticks; the ui_input
    // below commits the same text and gives 42.
    run("ui_type Kismet Editor/##Level 42");
    run("sim_tick 4");
    run("expect kismet Level 3");
    run("ui_input Kismet Editor/##Level 42");
    run("expect kismet Level 42");
    run("ui_click Kismet Editor/##Level/+");
    run("expect kismet Level 43");
    run("ui_input Kismet Editor/##Speed 2.25");
    run("expect kismet Speed 2.25");
    run("ui_check Kismet Editor/##Timer on");
    run("expect kismet Timer true");
    // The refusal alone isn't enough: the game's value is checked afterwards too, in case the edit
    // was rejected but still written.
    EXPECT_FALSE(attempt("ui_input Kismet Editor/##displaytimer 12:00").ok);
    run("expect kismet displaytimer 00:00");
}

// The window closed and no splitter on, the store reads nothing; the tab while it is drawn
// and the trace while it is on make it read every tick, and their going makes it stop.
TEST_F(KismetEditorTest, TheTabWhileDrawnAndTheTraceWhileOnKeepTheStoreReading) {
    KismetVariableManager& store = KismetVariableManager::Get(plugin.get());
    // LastRead returns the held list as it is. GetInt would first make any read still owed, and so
    // hide that the store had stopped reading.
    const auto lastLevel = [&store] { return store.LastRead().at(0).intValue; };
    run("sim_map test");
    run("sim_kismet Level int 1");
    run("sim_tick 2");
    // The ticks were reported, but nothing needed the values, so a read is owed and the store
    // isn't current.
    EXPECT_FALSE(store.IsCurrent());

    run("ui_open");
    run("ui_tab Kismet Editor");
    run("expect ui_text Level");
    run("sim_kismet Level int 2");
    run("sim_tick");
    EXPECT_EQ(lastLevel(), 2) << "read at the tick's report";

    run("ui_close");
    // Closing the window doesn't stop the reads at once; the tab must go undrawn for this many
    // ticks first. Level changes to 3 only after that, so a held 2 proves no read took place.
    run("sim_tick " + std::to_string(RecentlyDrawn::kTicks));
    run("sim_kismet Level int 3");
    run("sim_tick 2");
    EXPECT_EQ(lastLevel(), 2) << "the tab is no longer drawn";
    EXPECT_FALSE(store.IsCurrent());

    run("speedrun_kismet_trace on");
    // No tick runs between switching the trace on and this check, so starting it must itself bring
    // the list up to date.
    EXPECT_EQ(lastLevel(), 3) << "the trace starts from this tick's values";
    run("sim_kismet Level int 4");
    run("sim_tick");
    EXPECT_EQ(lastLevel(), 4);
    run("speedrun_kismet_trace off");
    run("sim_kismet Level int 5");
    run("sim_tick");
    EXPECT_EQ(lastLevel(), 4);
}

// As a real overlay does: the tab drawn on a thread of its own, each frame copying the store's
// list, while the game thread's reports replace it. Run under ThreadSanitizer, this is what
// shows that the list is only ever swapped and copied under the store's lock.
TEST_F(KismetEditorTest, TheTabDrawnOnTheOverlaysThreadWhileTheGameThreadReadsTheStore) {
    run("sim_map test");
    // A hundred variables make each copy and each swap of the list longer, which gives the two
    // threads more chance to overlap.
    for (int i = 0; i < 100; ++i) {
        run("sim_kismet Var" + std::to_string(i) + " int " + std::to_string(i));
    }
    run("ui_open");
    run("ui_tab Kismet Editor");
    run("expect ui_text Var0");
    testing_support::OverlayInput input{*host};
    // Atomic because the test's thread sets it while the overlay thread polls it; a plain bool
    // would be a data race of its own.
    std::atomic<bool> done{false};
    std::thread overlay([&] {
        while (!done) {
            input.frame();
        }
    });
    for (int tick = 0; tick < 300; ++tick) {
        // Each variable is rewritten every hundred ticks. Var99 is last written at tick 299, which
        // gives the 1299 expected at the end.
        run("sim_kismet Var" + std::to_string(tick % 100) + " int " + std::to_string(tick + 1000));
        run("sim_tick");
    }
    done = true;
    // Joined before the store is checked and before input and done go out of scope, since the
    // thread uses both by reference.
    overlay.join();
    KismetVariableManager& store = KismetVariableManager::Get(plugin.get());
    EXPECT_TRUE(store.IsCurrent());
    EXPECT_EQ(store.Find("Var99").intValue, 1299);
}

}  // namespace

namespace {

class KismetTraceTest : public KismetEditorTest {
  protected:
    std::vector<std::string> linesAfter(size_t before) {
        const auto entries = host->log().entries();
        std::vector<std::string> lines;
        for (size_t i = before; i < entries.size(); ++i) {
            // Trace lines open with a bracketed time stamp. Lines from the game open with a
            // bracket as well, so they are excluded by their prefix.
            if (entries[i].starts_with("[") && !entries[i].starts_with("[game]")) {
                lines.push_back(entries[i]);
            }
        }
        return lines;
    }
};

TEST_F(KismetTraceTest, LogsEachChangeOnceWithTheTickItWasSeenAt) {
    run("sim_map test");
    run("sim_player_add 7 Other");
    run("sim_kismet Level int 3");
    run("sim_kismet Timer bool false");
    run("sim_tick 9");
    run("speedrun_kismet_trace");
    // The clock runs at 120 ticks a second: 9 / 120 = 0.075 s. The changes made after five more
    // ticks are seen at tick 15, which is 0.125 s.
    EXPECT_TRUE(logged("Kismet trace on (0.075 s, tick 9)")) << log();
    const auto before = host->log().size();
    run("sim_tick 5");
    run("sim_kismet Level int 4");
    run("sim_kismet Bonus int 1");
    run("sim_tick 3");
    // Two cars report every tick; the clock counts ticks, not reports.
    EXPECT_EQ(linesAfter(before), (std::vector<std::string>{"[0.125 s, tick 15] Bonus: (new) -> 1",
                                                            "[0.125 s, tick 15] Level: 3 -> 4"}));
    run("sim_leave");
    run("sim_map test");
    run("sim_kismet Level int 1");
    run("sim_tick 2");
    // Counted from the same starting point: the two changes above, one line for the variables
    // going, then a heading and one line for the new map's Level.
    EXPECT_EQ(linesAfter(before).size(), 5u);
    EXPECT_TRUE(logged("] the variables are gone (the match ended)"));
    // The clock starts again with the new match, so this is tick 1 and 1 / 120 rounds to 0.008 s.
    EXPECT_TRUE(
        logged("[0.008 s, tick 1] 1 variable appears (a map's level script):\n"
               "[0.008 s, tick 1] Level: (new) -> 1\n"))
        << log();

    run("speedrun_kismet_trace off");
    EXPECT_TRUE(logged("Kismet trace off."));
    const auto off = host->log().size();
    run("sim_kismet Level int 2");
    run("sim_tick 3");
    EXPECT_TRUE(linesAfter(off).empty());
    run("speedrun_kismet_trace maybe");
    EXPECT_TRUE(logged("Kismet trace: usage: speedrun_kismet_trace [on|off]"));
}

// The before list is what the trace starts from, after is the next reading, and lines is the exact
// output expected, in order and without time stamps.
struct TraceCase {
    std::vector<KismetVariable> before;
    std::vector<KismetVariable> after;
    std::vector<std::string> lines;
};

// Sets just the field that matches the type and leaves the other values at their defaults; Float
// and String below do the same.
KismetVariable Int(const std::string& name, int32_t value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::Int;
    variable.intValue = value;
    return variable;
}
KismetVariable Float(const std::string& name, float value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::Float;
    variable.floatValue = value;
    return variable;
}
KismetVariable String(const std::string& name, const std::string& value) {
    KismetVariable variable;
    variable.name = name;
    variable.type = KismetVariableType::String;
    variable.stringValue = value;
    return variable;
}

// The heading is expected when the list was empty before. Quotes make the trailing blank and the
// empty string visible. Stage prints as 3 both times, so without the note on its kind the line
// would seem to report no change.
TEST(KismetTrace, NamesValuesQuotesStringsAndSaysAKindChange) {
    const TraceCase cases[] = {
        {{},
         {Int("Level", 1), String("Name", "a b ")},
         {"2 variables appear (a map's level script):", "Level: (new) -> 1",
          "Name: (new) -> \"a b \""}},
        {{String("Name", "a b ")}, {String("Name", "")}, {"Name: \"a b \" -> \"\""}},
        {{Float("Speed", 1.5f)}, {Float("Speed", 2.25f)}, {"Speed: 1.5 -> 2.25"}},
        {{Int("Stage", 3)}, {Float("Stage", 3.0f)}, {"Stage: 3 -> 3 (int becomes float)"}},
    };
    for (const auto& [before, after, lines] : cases) {
        // A fresh trace for each case keeps the values of one from showing up as changes in the
        // next.
        KismetTrace trace;
        trace.Start(before);
        EXPECT_EQ(trace.Changes(after), lines);
    }
}

}  // namespace
