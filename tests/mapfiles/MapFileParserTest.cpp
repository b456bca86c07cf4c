// The map file format: what a file says, and the message for each way it can be wrong.
#include "mapfiles/MapFileParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using mapfile::MapFileParser;

// Feeds texts to the parser and checks the map or the errors that come back. Good files are
// checked field by field. Faulty ones are mostly rows of tables that give a text, the line to
// blame and part of the message, and nearly all are built by adding lines to one small valid file.
// Since an added line always lands at the same place, the expected line numbers depend on the
// length of that file. The last tests cover encodings, limits that count characters, and several
// errors in one file.
constexpr const char* kHeader =
    "title \"Test Map\"\n"
    "key test_map\n"
    "splits 3\n";
// The course of 3 levels ends all three segments of the header's map, so the file is complete and
// an added line is the one thing that can be wrong with it.
constexpr const char* kRules =
    "start bool Go changes from false to true\n"
    "split int Stage course 3\n";

// One "line: message" per error, in the parser's order. Some tests compare this text exactly, so
// its form is part of their expectations.
std::string Errors(const mapfile::ParseResult& result) {
    std::string text;
    for (const auto& error : result.errors) {
        text += std::to_string(error.line) + ": " + error.message + "\n";
    }
    return text;
}

// One file uses most of the format at once, with checkpoint 2 partly written before checkpoint 1,
// to show that the result is ordered by number and not by line.
TEST(MapFileParser, ReadsEveryFieldRuleAndAction) {
    const auto result = MapFileParser::Parse(
        "# comment line\n"
        "title \"Lamp \\\"Room\\\" Run\"   # a comment after a field\n"
        "key lamp_2\n"
        "splits 12\n"
        "relay yes\n"
        "describe start \"Starts.\"\n"
        "start string Clock becomes \"00:00\"\n"
        "split segments 2-11 int Rings steps_up to 10*segment-5\n"
        "split segment 12 any_car_in 1 -2 3.5 10 20 30 -16384\n"
        "reset running float Speed falls_past 0.5\n"
        "reset event leave_match\n"
        "on reset_shot set string Clock \"\"\n"
        "reset_map reload\n"
        "checkpoint 2 car 1 2 3 -100 16384 0 50\n"
        "checkpoint 1 players\n"
        "checkpoint 1 clear_balls\n"
        "checkpoint 1 ball 4 5 6\n"
        "checkpoint 2 set bool Go true\n");
    ASSERT_TRUE(result.map) << Errors(result);
    const auto& map = *result.map;
    EXPECT_EQ(map.title, "Lamp \"Room\" Run");
    EXPECT_EQ(map.key, "lamp_2");
    EXPECT_EQ(map.splits, 12);
    EXPECT_TRUE(map.relay);
    EXPECT_EQ(map.startText, "Starts.");
    // One start, two split and two reset rules, kept in the file's order, which the indexes below
    // rely on.
    ASSERT_EQ(map.rules.size(), 5u);
    // Segment 0 is the time before the run, the one place where a start rule applies.
    EXPECT_EQ(map.rules[0].firstSegment, 0);
    EXPECT_EQ(map.rules[0].lastSegment, 0);
    const auto& steps = std::get<mapfile::VariableCondition>(map.rules[1].when);
    EXPECT_EQ(steps.test.kind, mapfile::VariableTest::Kind::StepsUp);
    // The target is a formula of the segment: 10*3-5 is 25.
    EXPECT_EQ(steps.test.target.At(3), 25);
    EXPECT_EQ(map.rules[1].firstSegment, 2);
    EXPECT_EQ(map.rules[1].lastSegment, 11);
    const auto& box = std::get<mapfile::BoxCondition>(map.rules[2].when);
    EXPECT_TRUE(box.anyCar);
    EXPECT_EQ(box.box.center, (Vector{1, -2, 3.5f}));
    EXPECT_EQ(box.box.rotation.Yaw, -16384);
    // "running" begins the scope at segment 1, so the rule is out of play before the start.
    EXPECT_EQ(map.rules[3].firstSegment, 1);
    ASSERT_EQ(map.eventWrites.size(), 1u);
    // A quoted empty text is a value to write and not a missing one.
    EXPECT_EQ(std::get<std::string>(map.eventWrites[0].write.value), "");
    ASSERT_EQ(map.checkpoints.size(), 2u);
    // Checkpoint 1 sits at index 0, with its players, clear_balls and ball lines as three actions.
    ASSERT_EQ(map.checkpoints[0].size(), 3u);
    // The first action of checkpoint 2, although its line stands before those of checkpoint 1.
    const auto& car = std::get<mapfile::PlaceCar>(map.checkpoints[1][0]);
    EXPECT_EQ(car.rotation, (Rotator{-100, 16384, 0}));
    // The file gives boost as a percentage, and the parsed action holds a fraction: 50 becomes
    // 0.5.
    EXPECT_FLOAT_EQ(car.boost, 0.5f);
    EXPECT_TRUE(std::holds_alternative<mapfile::ReloadMap>(map.resetActions.at(0)));
}

// Neither the mark nor the carriage returns may stick to a word: "title" would be unknown with the
// mark in front, and a number with a carriage return behind it would not be a number.
TEST(MapFileParser, TakesWindowsLineEndsAndAByteOrderMark) {
    const auto result = MapFileParser::Parse(
        "\xEF\xBB\xBFtitle \"T\"\r\nkey k\r\nsplits 1\r\n"
        "start event popup\r\nsplit event goal\r\n");
    ASSERT_TRUE(result.map) << Errors(result);
    EXPECT_EQ(result.map->title, "T");
}

// Every entry of the folder is parsed, so whatever is put there must be a valid map file. A faulty
// one does not stop the loop, and all of them are reported in one run.
TEST(MapFileParser, EveryShippedExampleParses) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(SPLITWRIGHT_MAPS_DIR)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto result = MapFileParser::Parse(text.str());
        EXPECT_TRUE(result.map) << entry.path() << "\n" << Errors(result);
        ++files;
    }
    // Keeps the test from passing on a nearly empty folder.
    EXPECT_GE(files, 7);
}

struct BadFile {
    std::string text;
    // 0 when the fault belongs to no single line, such as a missing key or start rule.
    int line;
    // A part of the message is enough, so a row can leave out wording that does not matter to it.
    std::string message;
};

// Shared by the three tables below, which all run through the same check.
class MapFileErrors : public ::testing::TestWithParam<BadFile> {};

// Each file is the valid header and rules with one fault; the fault's line is counted from
// the file's first line.
TEST_P(MapFileErrors, NamesTheLineAndWhatIsWrong) {
    const auto& bad = GetParam();
    const auto result = MapFileParser::Parse(bad.text);
    // One error is enough to withhold the map, so there is no half-read result.
    EXPECT_FALSE(result.map);
    // Exactly one, so a fault must not cause further errors on other lines or at the end of the
    // file.
    ASSERT_EQ(result.errors.size(), 1u) << Errors(result);
    EXPECT_EQ(result.errors[0].line, bad.line);
    EXPECT_NE(result.errors[0].message.find(bad.message), std::string::npos)
        << result.errors[0].message;
}

std::string Valid(const std::string& extra) {
    return std::string(kHeader) + kRules + extra;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MapFileErrors,
    ::testing::Values(
        BadFile{Valid("teleport 1 2 3\n"), 6, "unknown word 'teleport'"},
        BadFile{Valid("key other\n"), 6, "key is given twice (first on line 2)"},
        BadFile{"title \"T\"\nkey Bad-Key\nsplits 3\n" + std::string(kRules), 2,
                "key 'Bad-Key' must be 1 to 32 of a-z, 0-9 and _"},
        BadFile{"title \"T\"\nkey k\nsplits 0\n" + std::string(kRules), 3,
                "number of splits 0 is out of range (1 to 1000)"},
        BadFile{"title \"T\"\nsplits 3\n" + std::string(kRules), 0, "key is missing"},
        BadFile{std::string(kHeader) + "split int Stage course 3\n", 0, "no start rule"},
        BadFile{Valid("reset bool Go becomes 3\n"), 6, "a bool is true or false, not '3'"},
        BadFile{Valid("split int Stage equals 3\n"), 6, "unknown test 'equals'"},
        BadFile{Valid("split float Speed steps_up\n"), 6, "the variable must be int"},
        BadFile{Valid("split string S rises_past 3\n"), 6, "must be int or float"},
        BadFile{Valid("reset int Stage course 3\n"), 6, "course is a split rule"},
        BadFile{Valid("start segment 1 bool Go becomes true\n"), 6, "it takes no segment"},
        BadFile{Valid("split segments 3-2 event goal\n"), 6, "segments takes a range A-B"},
        BadFile{Valid("split segment 4 event goal\n"), 6, "must lie in 1-3"},
        BadFile{Valid("split int Level course 4\n"), 6, "more levels than the map has splits"},
        BadFile{"title \"T\"\nkey k\nsplits 6\nstart bool Go becomes true\n"
                "split int Stage course 3\nsplit segment 4 event goal\n",
                5,
                "the course of 3 levels ends segments 1-3 only, and no other split rule ends "
                "segment 5 (the map has 6 splits)"},
        BadFile{"title \"T\"\nkey k\nsplits 1\nstart bool Go becomes true\n"
                "split int Stage course 1\nsplit event goal\n",
                5, "number of levels 1 is out of range (2 to 1000)"},
        BadFile{Valid("checkpoint 1 reload\n"), 6, "reload is allowed only in reset_map"},
        BadFile{Valid("checkpoint 2 players\n"), 6, "checkpoint 1 has no action"},
        BadFile{Valid("checkpoint 1 car 1 2 3 0 0 0 101\n"), 6, "boost 101 is out of range"},
        BadFile{Valid("checkpoint 1 ball 1 nan 3\n"), 6, "y must be a number, not 'nan'"},
        BadFile{Valid("split local_car_in 0 0 0 10 0 10 0\n"), 6, "sizes must be greater than 0"},
        BadFile{Valid("reset event explode\n"), 6, "unknown event 'explode'"},
        BadFile{Valid("reset event goal now\n"), 6, "unexpected 'now' at the end of the line"},
        BadFile{Valid("title \"open\n"), 6, "a quoted text is not closed"},
        BadFile{Valid("title \"a\\nb\"\n"), 6, "unknown escape"},
        BadFile{Valid("reset int Stage becomes 99999999999\n"), 6, "out of range"},
        BadFile{Valid("on goal set int\n"), 6, "missing variable name after 'int'"},
        BadFile{Valid(std::string("title \"a\x01\"\n")), 6, "control character"},
        // Bytes that are not UTF-8 are shown, never echoed.
        BadFile{Valid("teleport\xFF\xC3 1\n"), 6, "unknown word 'teleport\\xFF\\xC3'"},
        BadFile{"title \"Z\xC3\xAB\xED\xA0\x80\"\nkey k\nsplits 3\n" + std::string(kRules), 1,
                "title is not UTF-8 text: 'Z\xC3\xAB\\xED\\xA0\\x80'"},
        // String values are text too, whether written or compared.
        BadFile{Valid("on goal set string Clock \"0\xC3:00\"\n"), 6,
                "a string value is not UTF-8 text: '0\\xC3:00'"},
        BadFile{Valid("reset string Clock becomes \"\xFF\"\n"), 6,
                "a string value is not UTF-8 text: '\\xFF'"}));

// A name line is wrong in one way each; the file is otherwise valid (3 splits).
INSTANTIATE_TEST_SUITE_P(
    NameLines, MapFileErrors,
    ::testing::Values(
        BadFile{Valid("name\n"), 6, "missing segment number after 'name'"},
        BadFile{Valid("name 1\n"), 6, "missing name after '1'"},
        BadFile{Valid("name one \"Gate\"\n"), 6,
                "segment number must be a whole number, not 'one'"},
        BadFile{Valid("name 0 \"Gate\"\n"), 6, "segment number 0 is out of range (1 to 1000)"},
        BadFile{Valid("name 1001 \"Gate\"\n"), 6, "segment number 1001 is out of range"},
        BadFile{Valid("name 4 \"Gate\"\n"), 6,
                "name 4 is for a segment the map does not have (it has 3 splits)"},
        BadFile{Valid("name 2 \"Gate\"\nname 2 \"Lamp\"\n"), 7,
                "name 2 is given twice (first on line 6)"},
        BadFile{Valid("name 1 \"\"\n"), 6, "name is empty"},
        BadFile{Valid("name 1 Big Gate\n"), 6, "unexpected 'Gate' at the end of the line"},
        BadFile{Valid("name 1 \"Gate\x01\"\n"), 6, "the line holds a control character"},
        BadFile{Valid("name 1 \"Gate\xC3\"\n"), 6, "name is not UTF-8 text: 'Gate\\xC3'"},
        BadFile{Valid("name 1 \"" + std::string(65, 'x') + "\"\n"), 6,
                "name is longer than 64 characters"}));

// What a checkpoint begins, wrong in one way each; the file is otherwise valid (3 splits).
INSTANTIATE_TEST_SUITE_P(
    CheckpointSegmentLines, MapFileErrors,
    ::testing::Values(
        BadFile{Valid("checkpoint 1 players\ncheckpoint 1 segment\n"), 7,
                "missing segment after 'segment'"},
        BadFile{Valid("checkpoint 1 players\ncheckpoint 1 segment 0\n"), 7,
                "segment 0 is out of range (1 to 1000)"},
        BadFile{Valid("checkpoint 1 players\ncheckpoint 1 segment 4\n"), 7,
                "checkpoint 1 begins segment 4, which the map does not have (it has 3 splits)"},
        BadFile{Valid("checkpoint 1 segment 2\ncheckpoint 1 segment 3\ncheckpoint 1 players\n"), 7,
                "checkpoint 1's segment is given twice (first on line 6)"},
        BadFile{Valid("checkpoint 1 players\ncheckpoint 2 segment 3\n"), 7,
                "checkpoint 2 has a segment but no action"},
        BadFile{Valid("checkpoint 1 players\ncheckpoint 1 segment 2 now\n"), 7,
                "unexpected 'now' at the end of the line"}));

// The segment line may come before or after the checkpoint's actions.
TEST(MapFileParser, ACheckpointBeginsTheSegmentItNamesOrItsOwnNumber) {
    const auto result =
        MapFileParser::Parse(Valid("checkpoint 2 segment 3\n"  // before its actions
                                   "checkpoint 1 players\n"
                                   "checkpoint 2 players\n"
                                   "checkpoint 3 players\n"));
    ASSERT_TRUE(result.map) << Errors(result);
    // Checkpoint 2 would show an extra action if its segment line were counted as one.
    EXPECT_EQ(result.map->checkpoints.size(), 3u) << "a segment line is no action";
    // 0 means that the checkpoint begins the segment of its own number. The list ends at the last
    // checkpoint that names a segment, so checkpoint 3 has no entry.
    EXPECT_EQ(result.map->checkpointSegments, (std::vector<int32_t>{0, 3}));
}

TEST(MapFileParser, NamesSegmentsInAnyOrderWithTheQuotingOfTitles) {
    // "é" is two bytes: the limit counts characters.
    std::string e64;
    // Makes 64 characters in 128 bytes, a name exactly at the limit.
    for (int i = 0; i < 64; ++i) {
        e64 += "\xC3\xA9";
    }
    struct Case {
        std::string lines;
        std::vector<std::string> names;
    };
    // The list ends at the highest named segment and has empty texts in the gaps: names for 3 and
    // 1 give three entries, and a name for 2 alone gives two. Without name lines it is empty.
    const Case cases[] = {
        {"", {}},
        {"name 3 Lamp\nname 1 \"The Gate\"\n", {"The Gate", "", "Lamp"}},
        {"name 2 \"Lamp \\\"Room\\\" & <Bay>\"  # a comment\n", {"", "Lamp \"Room\" & <Bay>"}},
        {"name 1 \"" + e64 + "\"\n", {e64}},
    };
    for (const auto& [lines, names] : cases) {
        // First with the name lines at the end, where the number of splits is already known.
        const auto after = MapFileParser::Parse(Valid(lines));
        ASSERT_TRUE(after.map) << lines << "\n" << Errors(after);
        EXPECT_EQ(after.map->segmentNames, names) << lines;
        // Before the splits line too: every name is checked against it at the end.
        const auto before = MapFileParser::Parse(lines + kHeader + kRules);
        ASSERT_TRUE(before.map) << lines << "\n" << Errors(before);
        EXPECT_EQ(before.map->segmentNames, names) << lines;
    }
}

// The file gets a single message for the whole of it, and not one for every line that cannot be
// read.
TEST(MapFileParser, SaysInOneLineThatAUtf16FileMustBeSavedAsUtf8) {
    for (const std::string mark : {"\xFF\xFE", "\xFE\xFF"}) {
        std::string text = mark;
        for (char c : Valid("")) {
            // After the mark FF FE the low byte comes first, after FE FF the high byte, which is
            // zero for these characters. The braces matter: they make a string of two characters,
            // while round brackets would mean a count and a character.
            text += mark[0] == '\xFF' ? std::string{c, '\0'} : std::string{'\0', c};
        }
        const auto result = MapFileParser::Parse(text);
        EXPECT_FALSE(result.map);
        // Compares the whole text, so a second error would fail here.
        EXPECT_EQ(Errors(result),
                  "0: the file is UTF-16 (Notepad's \"Unicode\"); save it as UTF-8\n");
    }
}

// Tries one below the limit, the limit itself and one above.
TEST(MapFileParser, TheTitleLimitCountsCharactersNotBytes) {
    // "ë" and "Å" take two bytes each in UTF-8.
    const std::string name = "Zo\xC3\xAB \xC3\x85lund's ";
    struct Case {
        size_t characters;
        bool loads;
    };
    for (const auto& [characters, loads] : {Case{63, true}, Case{64, true}, Case{65, false}}) {
        // The fixed part is 12 characters but 14 bytes long. A title of 64 characters is therefore
        // 66 bytes, which a limit in bytes would refuse.
        const std::string title = name + std::string(characters - 12, 'x');
        const auto result = MapFileParser::Parse("title \"" + title + "\"\nkey k\nsplits 3\n" +
                                                 std::string(kRules));
        EXPECT_EQ(result.map.has_value(), loads) << characters << "\n" << Errors(result);
        if (!loads) {
            EXPECT_EQ(Errors(result), "1: title is longer than 64 characters\n");
        }
    }
}

// The same limit must hold for both places a value is written from, so each case uses a reset step
// and an event step.
TEST(MapFileParser, AStringValueLimitCountsCharactersNotBytes) {
    struct Case {
        size_t characters;
        bool loads;
    };
    for (const auto& [characters, loads] : {Case{200, true}, Case{256, true}, Case{257, false}}) {
        // "\xC3\xA9" is "é", two bytes in UTF-8.
        std::string text;
        // Each character takes two bytes, so the longest value that loads, 256 characters, is 512
        // bytes.
        for (size_t i = 0; i < characters; ++i) {
            text += "\xC3\xA9";
        }
        const auto result =
            MapFileParser::Parse(Valid("reset_map set string Clock \"" + text +
                                       "\"\non goal set string Clock \"" + text + "\"\n"));
        EXPECT_EQ(result.map.has_value(), loads) << characters << "\n" << Errors(result);
        if (loads) {
            // A long value must arrive whole and not be cut.
            EXPECT_EQ(std::get<mapfile::VariableWrite>(result.map->resetActions.at(0)).value,
                      mapfile::Value(text));
        } else {
            EXPECT_EQ(Errors(result),
                      "6: a string value is longer than 256 characters\n"
                      "7: a string value is longer than 256 characters\n");
        }
    }
}

// A faulty line does not stop the parser, and good or blank lines between faulty ones add nothing.
TEST(MapFileParser, ReportsEveryFaultyLineAndNothingElse) {
    const auto result =
        MapFileParser::Parse(Valid("bogus\nsplit int X steps_up to seg\n\nrelay maybe\n"));
    ASSERT_EQ(result.errors.size(), 3u) << Errors(result);
    EXPECT_EQ(result.errors[0].line, 6);
    EXPECT_EQ(result.errors[1].line, 7);
    EXPECT_EQ(result.errors[2].line, 9);
    EXPECT_FALSE(result.map);
}

// Both limits bound the work and the output for a file that is not a map file at all.
TEST(MapFileParser, StopsAtTheErrorLimitAndRefusesHugeFiles) {
    std::string many = Valid("");
    for (int i = 0; i < 200; ++i) {
        many += "nonsense\n";
    }
    // There are 200 bad lines, so the limit must be below that for this to show that the parser
    // stops.
    EXPECT_EQ(MapFileParser::Parse(many).errors.size(), MapFileParser::kMaxErrors);
    // One byte over the limit. The text is one long comment, so the size comes up before the
    // missing title or key, and the error below is the single one.
    const auto huge = MapFileParser::Parse(std::string(MapFileParser::kMaxFileBytes + 1, '#'));
    ASSERT_EQ(huge.errors.size(), 1u);
    EXPECT_EQ(huge.errors[0].message, "the file is larger than 1 MiB");
}

}  // namespace
