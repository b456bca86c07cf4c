// The console: splitting lines, dispatching, and refusing bad input without side effects.
#include "kordanehost/Console.h"

#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "HostFixture.h"

namespace {

// Follows a console line from its text to its effect. The splitter is tested alone, as a table of
// lines and the words they must give; dispatch, argument checks, variables and scripts run against
// a whole host. Tests of refused input look at two things: that the line fails with its message,
// and that the world or variable keeps the state it had before.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

class ConsoleSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ConsoleSplit, SplitsOnWhiteSpaceAndGroupsQuotedWords) {
    std::string error;
    auto words = emu::Console::split(GetParam().line, &error);
    // An empty result means the line could not be split, so this has to stop the test before the
    // result is dereferenced.
    ASSERT_TRUE(words) << error;
    EXPECT_EQ(*words, GetParam().words);
}

// Quotes group without ending a word, so a"b c"d is the single word ab cd, and "" is a word of no
// characters. A backslash escapes a quote; before other characters, as in C:\maps\a.cfg, it stays
// as it is.
INSTANTIATE_TEST_SUITE_P(
    Lines, ConsoleSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   ", {}},
                      SplitCase{"sim_tick 3", {"sim_tick", "3"}},
                      SplitCase{"  a\tb  c ", {"a", "b", "c"}},
                      SplitCase{"say \"two words\" x", {"say", "two words", "x"}},
                      SplitCase{"set \"\"", {"set", ""}}, SplitCase{"a\"b c\"d", {"ab cd"}},
                      SplitCase{"expect ui_text \"Name becomes \\\"a b\\\"\"",
                                {"expect", "ui_text", "Name becomes \"a b\""}},
                      SplitCase{"say \\\"hi\\\"", {"say", "\"hi\""}},
                      SplitCase{"exec C:\\maps\\a.cfg", {"exec", "C:\\maps\\a.cfg"}}));

TEST(ConsoleSplitErrors, UnterminatedQuoteIsAnError) {
    std::string error;
    EXPECT_FALSE(emu::Console::split("say \"open", &error));
    EXPECT_EQ(error, "unterminated quote");
}

class ConsoleTest : public testing_support::HostFixture {};

TEST_F(ConsoleTest, UnknownCommandPrintsOneErrorLineAndChangesNothing) {
    run("sim_map test");
    const auto before = host->log().size();
    auto result = attempt("no_such_command 1 2");
    EXPECT_FALSE(result.ok);
    // An ASSERT, because the next line reads the last entry. Exactly one entry may be added for
    // the failing line.
    ASSERT_EQ(host->log().size(), before + 1);
    EXPECT_EQ(host->log().entries().back(), "error: unknown command: no_such_command 1 2");
    EXPECT_TRUE(host->world().inGame());
}

TEST_F(ConsoleTest, ACommandThatThrowsFailsItsLineInOneErrorAndTheHostGoesOn) {
    // A builtin that throws for whatever word it gets stands for a command that fails
    // unexpectedly; the exception must end as a failed result, not leave the console.
    host->console().addBuiltin("explode", "explode WHAT",
                               [](const emu::Words& words) -> emu::CommandResult {
                                   throw std::runtime_error("cannot take " + words[1]);
                               });
    // The byte 0xFC followed by n is not valid UTF-8. The expected error shows it as the four
    // characters \xFC, so that the log itself stays readable text.
    const struct {
        std::string line;
        std::string error;
    } cases[] = {
        {"explode it", "explode it: cannot take it"},
        {"explode M\xFCnster", "explode M\\xFCnster: not UTF-8 text"},
#ifdef _WIN32
        // Windows' file names are UTF-16: bytes that are not UTF-8 make none.
        {"exec \"C:\\M\xFCnster\\a.cfg\"", "exec \"C:\\M\\xFCnster\\a.cfg\": not UTF-8 text"},
#endif
    };
    run("sim_map test");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        const auto before = host->log().size();
        const auto result = attempt(c.line);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
        ASSERT_EQ(host->log().size(), before + 1);
        EXPECT_EQ(host->log().entries().back(), "error: " + c.error);
    }
    // An ordinary command after the failures shows that the host still works.
    run("sim_car 5 5 5");
    run("expect car 5 5 5");
}

TEST_F(ConsoleTest, MalformedArgumentsAreRefusedWithTheirUsage) {
    run("sim_map test");
    run("sim_car 1 2 3");
    // The lines fail in different ways: words missing or left over, text for a number, a negative
    // count, an unknown type or name, and a number too large to wait for.
    for (const char* line :
         {"sim_car 1 2", "sim_car 1 two 3", "sim_tick -1", "sim_tick x", "sim_map", "sim_map a b",
          "sim_kismet Level int three", "sim_kismet Level color 3", "expect", "expect nothing",
          "sim_input warp 1", "sim_wait 1e9"}) {
        EXPECT_FALSE(attempt(line).ok) << line;
    }
    // Still the first position: "sim_car 1 two 3" must not apply its good first number before it
    // finds the bad second one.
    run("expect car 1 2 3");
    EXPECT_FALSE(host->world().match()->kismet.contains("Level"));
}

TEST_F(ConsoleTest, PluginCommandsGetEveryWordAndVariablesPrintOrSet) {
    std::vector<std::string> got;
    host->notifiers().add(0, "demo_cmd", [&](std::vector<std::string> words) { got = words; });
    run("demo_cmd one \"two three\"");
    // The handler gets the command's own name as the first word, and the quoted pair as one word
    // without its quotes.
    EXPECT_EQ(got, (std::vector<std::string>{"demo_cmd", "one", "two three"}));

    run("sv_soccar_gravity");
    EXPECT_TRUE(logged("sv_soccar_gravity = \"-650\""));
    run("sv_soccar_gravity -325");
    run("expect cvar sv_soccar_gravity -325");
    // The variable holds a number, so text is refused and the -325 set before stays.
    EXPECT_FALSE(attempt("sv_soccar_gravity heavy").ok);
    run("expect cvar sv_soccar_gravity -325");
}

TEST_F(ConsoleTest, ScriptStopsAtTheFirstFailingLine) {
    const auto script = dir.path() / "run.cfg";
    std::ofstream(script) << "# a comment\nsim_map test\n\nsim_bogus\nsim_car 5 5 5\n";
    auto result = host->console().runScript(script);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(logged("stopped at " + script.string() + ":4"));
    run("expect car 0 -4608 17");
}

TEST_F(ConsoleTest, ACommentMayHoldAnyQuotes) {
    const auto script = dir.path() / "run.cfg";
    // Each comment holds a single quote mark. Splitting them into words would fail with an
    // unterminated quote, so comments, indented ones too, have to be recognized first.
    std::ofstream(script) << "# the map's \"Lamp Room\nsim_map test\n  // 5\" of snow\n"
                             "sim_car 5 5 5\n";
    EXPECT_TRUE(host->console().runScript(script).ok) << log();
    run("expect car 5 5 5");
}

TEST_F(ConsoleTest, ScriptWithAByteOrderMarkRunsAndUtf16IsRefusedInOneLine) {
    // The UTF-16 texts hold zero bytes, so they are built with their length, 14; without it the
    // string would end at the first zero.
    const struct {
        const char* name;
        std::string bytes;
        bool runs;
    } cases[] = {
        {"utf8-bom.cfg", "\xEF\xBB\xBF# saved by an editor\nsim_map test\nsim_car 5 5 5\n", true},
        {"utf16le.cfg", std::string("\xFF\xFE#\0 \0s\0i\0m\0\n\0", 14), false},
        {"utf16be.cfg", std::string("\xFE\xFF\0#\0 \0s\0i\0m\0\n", 14), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = dir.path() / c.name;
        std::ofstream(script, std::ios::binary) << c.bytes;
        const auto result = host->console().runScript(script);
        EXPECT_EQ(result.ok, c.runs) << result.error;
        if (c.runs) {
            run("expect car 5 5 5");
        } else {
            EXPECT_EQ(result.error,
                      "script " + script.string() + " is saved as UTF-16: save it as UTF-8");
        }
    }
}

TEST_F(ConsoleTest, ExpectLogLooksOnlyAtLinesSinceThePreviousCheck) {
    host->log().write("first marker");
    run("expect log first marker");
    // The first check used the line up, so the same text is no longer found although it is still
    // in the log.
    EXPECT_FALSE(attempt("expect log first marker").ok);
}

}  // namespace
