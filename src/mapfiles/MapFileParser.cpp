/*
 * Reads the text of a map file line by line and turns it into a MapDefinition, or into a list of
 * errors with line numbers. Parse splits the text into lines and words, and ParseLine picks a
 * handler by the first word; the handlers walk the words with a cursor `at`, which the Read
 * functions move past what they accept. When Expect, End or a Read function returns false, the
 * error is already recorded, so the caller only has to stop. Settings may come in any order, so
 * checks that compare one line with another wait for CheckWhole, after the last line. The map is
 * handed out only when no error was found.
 */
#include "MapFileParser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "mapfiles/ShownText.h"

namespace mapfile {

namespace {

// The limits for titles, descriptions, names and strings count characters, not bytes (see
// CharacterCount). kMaxName bounds a variable's name; a segment's name shares kMaxTitle.
constexpr size_t kMaxTitle = 64;
constexpr size_t kMaxDescription = 300;
constexpr size_t kMaxKey = 32;
constexpr size_t kMaxName = 64;
constexpr size_t kMaxString = 256;
// Bound for pitch, yaw and roll in both directions. It is 64 bits wide because ReadInt takes its
// range in that type.
constexpr int64_t kTurn = 65536;

struct EventName {
    const char* word;
    GameEvent event;
};

// A word added here must also go into kEventList, which is the text the unknown-event message
// prints.
constexpr EventName kEvents[] = {
    {"goal", GameEvent::Goal},
    {"popup", GameEvent::Popup},
    {"ball_explodes", GameEvent::BallExplodes},
    {"reset_shot", GameEvent::ResetShot},
    {"leave_match", GameEvent::LeaveMatch},
    {"match_starts", GameEvent::MatchStarts},
};

constexpr const char* kEventList =
    "goal, popup, ball_explodes, reset_shot, leave_match, match_starts";

struct TypeName {
    const char* word;
    ValueType type;
};

// ReadType's error message spells these words out itself, together with the condition words that
// may stand in the same place.
constexpr TypeName kTypes[] = {
    {"bool", ValueType::Bool},
    {"int", ValueType::Int},
    {"float", ValueType::Float},
    {"string", ValueType::String},
};

// The order is shared with `texts` and describeLines in ParseLine: index i must mean the same
// decision in all three.
constexpr const char* kDescribeWhat[] = {"start", "split", "reset"};

std::string Quote(const std::string& word) {
    return "'" + word + "'";
}

// ASCII lower case only, so 'my_map1' passes and 'MyMap1' does not.
bool IsKeyCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// The cast matters where char is signed: the bytes of a non-ASCII character would be negative,
// fall below 0x20 and be refused as control characters. Tab and line breaks are refused too.
bool IsPlainText(const std::string& text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

// Characters of UTF-8 text: every byte but the continuation bytes of a longer character.
size_t CharacterCount(const std::string& text) {
    // For example 'é' is the bytes C3 A9: C3 counts, while A9 & C0 gives 80 and does not, so the
    // result is 1. The count is right only for valid UTF-8.
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The whole text must be the number: '12x' stops before the end and fails, and so does '+5', since
// from_chars takes no plus sign. A number too large for 64 bits fails as well.
bool ParseWholeInt(const std::string& text, int64_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

// from_chars also reads 'inf' and 'nan', so a value that parsed must still be tested for being
// finite.
bool ParseWholeFloat(const std::string& text, float& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

}  // namespace

ParseResult MapFileParser::Parse(std::string_view text) {
    MapFileParser parser(text);
    ParseResult result;
    if (text.size() > kMaxFileBytes) {
        result.errors.push_back({0, "the file is larger than 1 MiB"});
        return result;
    }
    // What Windows' Notepad saves as "Unicode": every other byte is 0, which would make each
    // line a "control character" error.
    if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF")) {
        result.errors.push_back(
            {0, "the file is UTF-16 (Notepad's \"Unicode\"); save it as UTF-8"});
        return result;
    }
    std::vector<Word> words;
    // Windows' Notepad may begin a UTF-8 file with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t start = text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
    // The `<=` lets a last line without a line break, or an empty file, pass through once; `start`
    // then becomes size + 1 and ends the loop. Reading stops early once kMaxErrors is reached.
    while (start <= text.size() && parser.errors.size() < kMaxErrors) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        // Counted before the line is parsed, and for blank lines too, so that Error and the "first
        // on line" marks name the line being read.
        ++parser.line;
        std::string error;
        if (!SplitWords(text.substr(start, end - start), words, &error)) {
            parser.Error(error);
        } else if (!words.empty()) {
            parser.ParseLine(words);
        }
        start = end + 1;
    }
    // Skipped when the error list is already full, since reading may have stopped before the lines
    // that CheckWhole would miss.
    if (parser.errors.size() < kMaxErrors) {
        parser.CheckWhole();
    }
    result.errors = std::move(parser.errors);
    // CheckWhole adds its errors without looking at the limit, so the list can grow past
    // kMaxErrors and is cut here.
    if (result.errors.size() > kMaxErrors) {
        result.errors.resize(kMaxErrors);
    }
    // Messages quote the file's words, which may hold any bytes.
    for (auto& error : result.errors) {
        error.message = ShownText(error.message);
    }
    // A handler may have stored part of a faulty line in the map, which is harmless only because a
    // map with errors is dropped here.
    if (result.errors.empty()) {
        result.map = std::move(parser.map);
    }
    return result;
}

MapFileParser::MapFileParser(std::string_view text) : text(text) {}

// For errors found while a line is being read. CheckWhole uses ErrorAt instead, because by then
// `line` stands at the last line read.
void MapFileParser::Error(std::string message) {
    errors.push_back({line, std::move(message)});
}

void MapFileParser::ErrorAt(int at, std::string message) {
    errors.push_back({at, std::move(message)});
}

// Makes words[at] valid for the caller. It quotes the last word, so `words` must not be empty;
// Parse passes on only lines that have words.
bool MapFileParser::Expect(const std::vector<Word>& words, size_t at, const char* what) {
    if (at < words.size()) {
        return true;
    }
    Error(std::string("missing ") + what + " after " + Quote(words.back().text));
    return false;
}

// Called once a line's last value is read, so that extra words are reported instead of ignored.
// `at` is never past words.size() here, because the cursor moves only over words that exist.
bool MapFileParser::End(const std::vector<Word>& words, size_t at) {
    if (at == words.size()) {
        return true;
    }
    Error("unexpected " + Quote(words[at].text) + " at the end of the line");
    return false;
}

// Dispatches on the first word. Single-valued settings go through `once`; name and the checkpoint
// segments keep their own line lists for the same purpose, while rules, event writes and actions
// add up over several lines.
void MapFileParser::ParseLine(const std::vector<Word>& words) {
    const std::string& first = words[0].text;
    if (words[0].quoted) {
        Error("a line begins with a word, not a quoted text");
        return;
    }
    // A field given twice is reported once, at its second line.
    const auto once = [this](int& seenAt, const char* field) {
        if (seenAt != 0) {
            Error(std::string(field) + " is given twice (first on line " + std::to_string(seenAt) +
                  ")");
            return false;
        }
        // Marked before the value is read, so a title with a bad value still counts as given:
        // CheckWhole does not call it missing as well, and a second title line is still reported.
        seenAt = line;
        return true;
    };
    size_t at = 1;
    if (first == "title") {
        if (once(titleLine, "title") && ReadText(words, at, "title", kMaxTitle, map.title)) {
            End(words, at);
        }
    } else if (first == "key") {
        if (!once(keyLine, "key") || !Expect(words, at, "key")) {
            return;
        }
        const std::string& key = words[at].text;
        // The size is in bytes, which equals characters for any key that passes the loop below.
        // The message states 32 itself, so it must change together with kMaxKey.
        bool plain = !key.empty() && key.size() <= kMaxKey;
        for (char c : key) {
            plain = plain && IsKeyCharacter(c);
        }
        if (!plain) {
            Error("key " + Quote(key) + " must be 1 to 32 of a-z, 0-9 and _");
            return;
        }
        map.key = key;
        map.keyLine = line;
        End(words, at + 1);
    } else if (first == "splits") {
        // When the number is bad, splitsLine is set but map.splits stays 0. CheckWhole relies on
        // that pair to tell a faulty splits line from a missing one.
        if (once(splitsLine, "splits") &&
            ReadInt(words, at, "number of splits", 1, kMaxSplits, map.splits)) {
            End(words, at);
        }
    } else if (first == "relay") {
        if (!once(relayLine, "relay") || !Expect(words, at, "yes or no")) {
            return;
        }
        if (words[at].text != "yes" && words[at].text != "no") {
            Error("relay must be yes or no, not " + Quote(words[at].text));
            return;
        }
        map.relay = words[at].text == "yes";
        End(words, at + 1);
    } else if (first == "describe") {
        if (!Expect(words, at, "start, split or reset")) {
            return;
        }
        // Parallel to kDescribeWhat and describeLines, so each of the three descriptions may be
        // given once, independently of the others.
        std::string* texts[] = {&map.startText, &map.splitText, &map.resetText};
        for (int i = 0; i < 3; ++i) {
            if (words[at].text == kDescribeWhat[i]) {
                ++at;
                if (once(describeLines[i], (std::string("describe ") + kDescribeWhat[i]).c_str()) &&
                    ReadText(words, at, "description", kMaxDescription, *texts[i])) {
                    End(words, at);
                }
                return;
            }
        }
        Error("describe takes start, split or reset, not " + Quote(words[at].text));
    } else if (first == "name") {
        ParseSegmentName(words);
    } else if (first == "start") {
        ParseRule(Decision::Start, words);
    } else if (first == "split") {
        ParseRule(Decision::Split, words);
    } else if (first == "reset") {
        ParseRule(Decision::Reset, words);
    } else if (first == "on") {
        ParseEventWrite(words);
    } else if (first == "reset_map") {
        ParseAction(map.resetActions, words, 1, true);
    } else if (first == "checkpoint") {
        int32_t number = 0;
        if (!ReadInt(words, at, "checkpoint number", 1, kMaxCheckpoints, number)) {
            return;
        }
        // `checkpoint N segment S` sets which segment the checkpoint begins; any other word after
        // the number is taken as an action. The list of checkpoints is not grown here, so
        // CheckWhole can notice a segment given for a checkpoint without actions.
        if (at < words.size() && !words[at].quoted && words[at].text == "segment") {
            ParseCheckpointSegment(number, words, at + 1);
            return;
        }
        if (map.checkpoints.size() < static_cast<size_t>(number)) {
            map.checkpoints.resize(number);
            checkpointLines.resize(number, 0);
        }
        // Recorded before the action is parsed, so a checkpoint whose action is faulty is not
        // reported as a gap too.
        checkpointLines[number - 1] = line;
        ParseAction(map.checkpoints[number - 1], words, at, false);
    } else {
        Error("unknown word " + Quote(first) +
              "; a line begins with title, key, splits, relay, describe, name, start, split, "
              "reset, on, reset_map or checkpoint");
    }
}

// What a checkpoint begins may come before its actions and the splits line; both are checked
// at the end.
void MapFileParser::ParseCheckpointSegment(int32_t checkpoint, const std::vector<Word>& words,
                                           size_t at) {
    int32_t segment = 0;
    // End is tested before anything is stored, so a line with extra words does not count as the
    // first one given.
    if (!ReadInt(words, at, "segment", 1, kMaxSplits, segment) || !End(words, at)) {
        return;
    }
    const auto index = static_cast<size_t>(checkpoint - 1);
    if (index < checkpointSegmentLines.size() && checkpointSegmentLines[index] != 0) {
        Error("checkpoint " + std::to_string(checkpoint) +
              "'s segment is given twice (first on line " +
              std::to_string(checkpointSegmentLines[index]) + ")");
        return;
    }
    // Grown in step with map.checkpointSegments, whose 0 means that the checkpoint begins the
    // segment of its own number.
    if (index >= checkpointSegmentLines.size()) {
        checkpointSegmentLines.resize(index + 1, 0);
        map.checkpointSegments.resize(index + 1, 0);
    }
    checkpointSegmentLines[index] = line;
    map.checkpointSegments[index] = segment;
}

// Names may come before the splits line; their segments are checked against it at the end.
void MapFileParser::ParseSegmentName(const std::vector<Word>& words) {
    size_t at = 1;
    int32_t segment = 0;
    std::string name;
    // The upper bound is the largest number of splits any map may have; the map's own number may
    // not be known yet.
    if (!ReadInt(words, at, "segment number", 1, kMaxSplits, segment) ||
        !ReadText(words, at, "name", kMaxTitle, name) || !End(words, at)) {
        return;
    }
    const auto index = static_cast<size_t>(segment - 1);
    if (index < nameLines.size() && nameLines[index] != 0) {
        Error("name " + std::to_string(segment) + " is given twice (first on line " +
              std::to_string(nameLines[index]) + ")");
        return;
    }
    if (index >= nameLines.size()) {
        nameLines.resize(index + 1, 0);
        map.segmentNames.resize(index + 1);
    }
    nameLines[index] = line;
    map.segmentNames[index] = std::move(name);
}

// Reads `start|split|reset [scope] condition`. The scope sets the range of segments, and a rule
// joins the map only when its whole line is good.
void MapFileParser::ParseRule(Decision decision, const std::vector<Word>& words) {
    Rule rule;
    rule.decision = decision;
    rule.line = line;
    // Unscoped: a start holds before the run, a split in every running segment, a reset always.
    rule.firstSegment = decision == Decision::Split ? 1 : 0;
    if (decision == Decision::Start) {
        rule.lastSegment = 0;
    }
    size_t at = 1;
    if (!Expect(words, at, "condition")) {
        return;
    }
    const std::string& scope = words[at].text;
    // None of these words can begin a condition, which starts with event, a car test or a type, so
    // an unscoped rule is told apart by its first word alone.
    const bool scoped = scope == "segment" || scope == "segments" || scope == "running";
    if (scoped && decision == Decision::Start) {
        Error("a start rule holds only before the run starts; it takes no segment");
        return;
    }
    if (scope == "segment") {
        ++at;
        // One more than the largest number of splits is let through because a reset rule may name
        // the segment after the last split. CheckWhole narrows the range to the map's own splits.
        if (!ReadInt(words, at, "segment", 0, kMaxSplits + 1, rule.firstSegment)) {
            return;
        }
        rule.lastSegment = rule.firstSegment;
    } else if (scope == "segments") {
        ++at;
        if (!Expect(words, at, "segment range A-B")) {
            return;
        }
        const std::string& range = words[at].text;
        // The search starts at 1 so that a leading minus belongs to the first number: '-1-3' is
        // split into -1 and 3 and refused for first < 0. '2-5' gives 2 and 5.
        const size_t dash = range.find('-', 1);
        int64_t first = 0, last = 0;
        if (dash == std::string::npos || !ParseWholeInt(range.substr(0, dash), first) ||
            !ParseWholeInt(range.substr(dash + 1), last) || first < 0 || last > kMaxSplits + 1 ||
            first > last) {
            Error("segments takes a range A-B with 0 <= A <= B <= " +
                  std::to_string(kMaxSplits + 1) + ", not " + Quote(range));
            return;
        }
        rule.firstSegment = static_cast<int32_t>(first);
        rule.lastSegment = static_cast<int32_t>(last);
        ++at;
    } else if (scope == "running") {
        // Leaves lastSegment at its maximum. For a split this equals having no scope; for a reset
        // it takes out segment 0, before the run.
        rule.firstSegment = 1;
        ++at;
    }
    if (!ReadCondition(words, at, rule.when) || !End(words, at)) {
        return;
    }
    if (std::holds_alternative<VariableCondition>(rule.when)) {
        const auto& test = std::get<VariableCondition>(rule.when).test;
        // Can be tested only once the condition is read, since the word course comes after the
        // variable's type and name.
        if (test.kind == VariableTest::Kind::Course && decision != Decision::Split) {
            Error("course is a split rule");
            return;
        }
    }
    map.rules.push_back(std::move(rule));
}

// Reads `on EVENT set TYPE NAME VALUE`; the write has the same form as the set action.
void MapFileParser::ParseEventWrite(const std::vector<Word>& words) {
    EventWrite eventWrite;
    size_t at = 1;
    if (!ReadEvent(words, at, eventWrite.event) || !Expect(words, at, "set")) {
        return;
    }
    if (words[at].text != "set") {
        Error("on EVENT takes set, not " + Quote(words[at].text));
        return;
    }
    ++at;
    if (ReadWrite(words, at, eventWrite.write) && End(words, at)) {
        map.eventWrites.push_back(std::move(eventWrite));
    }
}

// Appends one action to `into`, and only after End has accepted the line, so actions run in the
// order of their lines. reset_map allows reload; checkpoints do not.
void MapFileParser::ParseAction(std::vector<Action>& into, const std::vector<Word>& words,
                                size_t at, bool reloadAllowed) {
    if (!Expect(words, at, "action")) {
        return;
    }
    const std::string& word = words[at++].text;
    if (word == "reload") {
        if (!reloadAllowed) {
            Error("reload is allowed only in reset_map");
        } else if (End(words, at)) {
            into.emplace_back(ReloadMap{});
        }
    } else if (word == "players") {
        if (End(words, at)) {
            into.emplace_back(ResetPlayers{});
        }
    } else if (word == "clear_balls") {
        if (End(words, at)) {
            into.emplace_back(ClearBalls{});
        }
    } else if (word == "ball") {
        SpawnBall ball;
        if (ReadCoordinate(words, at, "x", ball.location.X) &&
            ReadCoordinate(words, at, "y", ball.location.Y) &&
            ReadCoordinate(words, at, "z", ball.location.Z) && End(words, at)) {
            into.emplace_back(ball);
        }
    } else if (word == "car") {
        PlaceCar car;
        int32_t boost = 0;
        if (ReadCoordinate(words, at, "x", car.location.X) &&
            ReadCoordinate(words, at, "y", car.location.Y) &&
            ReadCoordinate(words, at, "z", car.location.Z) &&
            ReadInt(words, at, "pitch", -kTurn, kTurn, car.rotation.Pitch) &&
            ReadInt(words, at, "yaw", -kTurn, kTurn, car.rotation.Yaw) &&
            ReadInt(words, at, "roll", -kTurn, kTurn, car.rotation.Roll) &&
            ReadInt(words, at, "boost", 0, 100, boost) && End(words, at)) {
            // The file gives boost as a whole percentage while PlaceCar holds 0 to 1, so 33
            // becomes 0.33.
            car.boost = static_cast<float>(boost) / 100.0f;
            into.emplace_back(car);
        }
    } else if (word == "set") {
        VariableWrite write;
        if (ReadWrite(words, at, write) && End(words, at)) {
            into.emplace_back(std::move(write));
        }
    } else {
        Error("unknown action " + Quote(word) +
              "; actions are reload, players, clear_balls, ball, car and set");
    }
}

// Checks what no single line can show: required settings, segments against the number of splits,
// and the numbering of checkpoints. It also runs after faulty lines, as long as the error list has
// room, so it must cope with a partly filled map.
void MapFileParser::CheckWhole() {
    if (titleLine == 0) {
        ErrorAt(0, "title is missing");
    }
    if (keyLine == 0) {
        ErrorAt(0, "key is missing");
    }
    // Nothing below can be judged without the number of splits, so a missing one ends the checks.
    if (splitsLine == 0) {
        ErrorAt(0, "splits is missing");
        return;
    }
    if (map.splits == 0) {
        return;  // its line was reported; every check below would follow from it
    }
    bool hasStart = false, hasSplit = false;
    for (const Rule& rule : map.rules) {
        hasStart = hasStart || rule.decision == Decision::Start;
        hasSplit = hasSplit || rule.decision == Decision::Split;
        // INT32_MAX is the end that unscoped and `running` rules keep, so they fit any map. With 8
        // splits, `split segment 8` passes, while segments 0 and 9 are reported.
        if (rule.decision == Decision::Split && rule.lastSegment != INT32_MAX &&
            (rule.firstSegment < 1 || rule.lastSegment > map.splits)) {
            ErrorAt(rule.line, "a split rule's segments must lie in 1-" +
                                   std::to_string(map.splits) + " (the map has " +
                                   std::to_string(map.splits) + " splits)");
        }
        // Resets reach one segment further than splits: with 8 splits, segment 9 is allowed and 10
        // is not.
        if (rule.decision == Decision::Reset && rule.lastSegment != INT32_MAX &&
            rule.lastSegment > map.splits + 1) {
            ErrorAt(rule.line,
                    "a reset rule's segments must lie in 0-" + std::to_string(map.splits + 1));
        }
        if (const auto* variable = std::get_if<VariableCondition>(&rule.when);
            variable && variable->test.kind == VariableTest::Kind::Course &&
            variable->test.last > map.splits) {
            ErrorAt(rule.line, "the course has more levels than the map has splits (" +
                                   std::to_string(map.splits) + ")");
        }
    }
    // Needs map.splits to be at least 1, which the returns above ensure.
    CheckCourseCoversTheRun();
    // Index map.splits belongs to segment splits + 1, the first one the map does not have. With 8
    // splits the loop starts at index 8, the name of segment 9.
    for (size_t i = static_cast<size_t>(map.splits); i < nameLines.size(); ++i) {
        if (nameLines[i] != 0) {
            ErrorAt(nameLines[i], "name " + std::to_string(i + 1) +
                                      " is for a segment the map does not have (it has " +
                                      std::to_string(map.splits) + " splits)");
        }
    }
    if (!hasStart) {
        ErrorAt(0, "no start rule: the run could never start");
    }
    if (!hasSplit) {
        ErrorAt(0, "no split rule: the run could never split");
    }
    for (size_t i = 0; i < checkpointSegmentLines.size(); ++i) {
        const std::string checkpoint = "checkpoint " + std::to_string(i + 1);
        if (checkpointSegmentLines[i] == 0) {
            continue;
        }
        // Only checkpoints beyond the last one with an action line end up here. One that lies
        // below it without actions is reported as a gap by the next loop, so it is not reported
        // twice.
        if (i >= map.checkpoints.size()) {
            ErrorAt(checkpointSegmentLines[i], checkpoint + " has a segment but no action");
        } else if (map.splits > 0 && map.checkpointSegments[i] > map.splits) {
            ErrorAt(checkpointSegmentLines[i], checkpoint + " begins segment " +
                                                   std::to_string(map.checkpointSegments[i]) +
                                                   ", which the map does not have (it has " +
                                                   std::to_string(map.splits) + " splits)");
        }
    }
    for (size_t i = 0; i < map.checkpoints.size(); ++i) {
        // A checkpoint whose lines were reported is not a gap as well.
        if (map.checkpoints[i].empty() && checkpointLines[i] == 0) {
            // A gap has no line of its own, so the error points at the last checkpoint line with
            // an action, found as the largest line number recorded.
            ErrorAt(checkpointLines.empty()
                        ? 0
                        : *std::max_element(checkpointLines.begin(), checkpointLines.end()),
                    "checkpoint " + std::to_string(i + 1) + " has no action (checkpoints are " +
                        "numbered from 1 without gaps)");
        }
    }
}

// A course ends only the segments of its levels; a map with more splits needs other split
// rules for the rest, or its run could never be completed.
void MapFileParser::CheckCourseCoversTheRun() {
    const Rule* course = nullptr;
    // Indexed by segment number, hence the extra entry; entry 0 is not used.
    std::vector<bool> ended(static_cast<size_t>(map.splits) + 1, false);
    for (const Rule& rule : map.rules) {
        if (rule.decision != Decision::Split) {
            continue;
        }
        // Bounded by the splits because an unscoped rule ends at INT32_MAX, which would run far
        // past the end of `ended`.
        int32_t last = std::min(rule.lastSegment, map.splits);
        if (const auto* variable = std::get_if<VariableCondition>(&rule.when);
            variable && variable->test.kind == VariableTest::Kind::Course) {
            course = &rule;
            // A course covers no more than its own levels, even when its scope is wider or open.
            last = std::min(last, variable->test.last);
        }
        // With 8 splits, a course of 5 marks 1-5 and `split segments 6-7` marks 6 and 7; segment 8
        // stays open and is reported. An unscoped split rule other than a course marks them all.
        for (int32_t segment = std::max(rule.firstSegment, 1); segment <= last; ++segment) {
            ended[segment] = true;
        }
    }
    // Segments without a split rule are reported only for maps that use a course.
    if (course == nullptr) {
        return;
    }
    const auto open = std::find(ended.begin() + 1, ended.end(), false);
    if (open == ended.end()) {
        return;
    }
    const auto first = static_cast<int32_t>(open - ended.begin());
    const int32_t levels = std::get<VariableCondition>(course->when).test.last;
    ErrorAt(course->line, "the course of " + std::to_string(levels) + " levels ends segments 1-" +
                              std::to_string(levels) + " only, and no other split rule ends " +
                              "segment " + std::to_string(first) + " (the map has " +
                              std::to_string(map.splits) + " splits)");
}

// Reads a game event, a car box or a variable test, told apart by the first word. Any word that is
// not event or a car test is taken as a variable's type, so ReadType's message names all of them.
bool MapFileParser::ReadCondition(const std::vector<Word>& words, size_t& at,
                                  Condition& condition) {
    if (!Expect(words, at, "condition")) {
        return false;
    }
    const std::string& word = words[at].text;
    if (word == "event") {
        ++at;
        EventCondition event;
        if (!ReadEvent(words, at, event.event)) {
            return false;
        }
        condition = event;
        return true;
    }
    if (word == "local_car_in" || word == "any_car_in") {
        ++at;
        BoxCondition box;
        box.anyCar = word == "any_car_in";
        if (!ReadBox(words, at, box.box)) {
            return false;
        }
        condition = box;
        return true;
    }
    VariableCondition variable;
    // The type must come first: ReadVariableTest uses it to decide which tests are allowed and how
    // values are read.
    if (!ReadType(words, at, variable.type) || !ReadName(words, at, variable.name) ||
        !ReadVariableTest(words, at, variable)) {
        return false;
    }
    condition = std::move(variable);
    return true;
}

// Expects into.type to be set. On failure `into` may be partly filled, and the caller drops it.
bool MapFileParser::ReadVariableTest(const std::vector<Word>& words, size_t& at,
                                     VariableCondition& into) {
    using Kind = VariableTest::Kind;
    if (!Expect(words, at, "test")) {
        return false;
    }
    VariableTest& test = into.test;
    const std::string& word = words[at++].text;
    const bool number = into.type == ValueType::Int || into.type == ValueType::Float;
    if (word == "becomes") {
        test.kind = Kind::Becomes;
        return ReadValue(words, at, into.type, test.value);
    }
    if (word == "changes") {
        test.kind = Kind::Changes;
        // A plain `changes` may end the line. Any word other than an unquoted from is left at the
        // cursor, for End to report as unexpected.
        if (at == words.size() || words[at].text != "from" || words[at].quoted) {
            return true;
        }
        ++at;
        test.kind = Kind::ChangesFromTo;
        if (!ReadValue(words, at, into.type, test.from) || !Expect(words, at, "to")) {
            return false;
        }
        if (words[at].text != "to") {
            Error("changes from A takes to B, not " + Quote(words[at].text));
            return false;
        }
        ++at;
        return ReadValue(words, at, into.type, test.value);
    }
    if (word == "rises_past" || word == "falls_past") {
        if (!number) {
            Error(word + " compares numbers: the variable must be int or float");
            return false;
        }
        test.kind = word == "rises_past" ? Kind::RisesPast : Kind::FallsPast;
        return ReadValue(words, at, into.type, test.value);
    }
    if (word == "steps_up" || word == "course") {
        // Float, bool and string variables are refused, since these tests compare with old + 1.
        if (into.type != ValueType::Int) {
            Error(word + " counts whole steps: the variable must be int");
            return false;
        }
        if (word == "course") {
            test.kind = Kind::Course;
            // A course of one level never steps, so it could never end a segment.
            if (!ReadInt(words, at, "number of levels", 2, kMaxSplits, test.last)) {
                return false;
            }
            // Optional: another word here is left at the cursor, and End reports it.
            if (at < words.size() && words[at].text == "any_step") {
                test.anyStep = true;
                ++at;
            }
            return true;
        }
        test.kind = Kind::StepsUp;
        // Without `to` any step of one counts. With `steps_up to segment+1`, the step must also
        // arrive at the target worked out for the running segment, such as 4 in segment 3.
        if (at < words.size() && words[at].text == "to") {
            ++at;
            test.hasTarget = true;
            return ReadSegmentValue(words, at, test.target);
        }
        return true;
    }
    Error("unknown test " + Quote(word) +
          "; tests are becomes, changes, changes from A to B, rises_past, falls_past, steps_up "
          "and course");
    return false;
}

// Takes seven numbers: centre, full set of sizes, then yaw. `box` is assigned only when all of
// them are good.
bool MapFileParser::ReadBox(const std::vector<Word>& words, size_t& at, OrientedBox& box) {
    Vector center, size;
    int32_t yaw = 0;
    if (!ReadCoordinate(words, at, "centre x", center.X) ||
        !ReadCoordinate(words, at, "centre y", center.Y) ||
        !ReadCoordinate(words, at, "centre z", center.Z) ||
        !ReadCoordinate(words, at, "size x", size.X) ||
        !ReadCoordinate(words, at, "size y", size.Y) ||
        !ReadCoordinate(words, at, "size z", size.Z) ||
        !ReadInt(words, at, "yaw", -kTurn, kTurn, yaw)) {
        return false;
    }
    // Zero is refused along with negative sizes, so each box has some extent on every axis.
    if (size.X <= 0 || size.Y <= 0 || size.Z <= 0) {
        Error("a box's sizes must be greater than 0");
        return false;
    }
    // Only yaw can be given, so boxes turn about the vertical axis and never tilt.
    box = OrientedBox(center, size, Rotator{0, yaw, 0});
    return true;
}

// The order is needed: ReadValue reads by the type just stored, so the value's kind matches
// write.type. `write` may be partly filled on failure, and callers then discard it.
bool MapFileParser::ReadWrite(const std::vector<Word>& words, size_t& at, VariableWrite& write) {
    return ReadType(words, at, write.type) && ReadName(words, at, write.name) &&
           ReadValue(words, at, write.type, write.value);
}

bool MapFileParser::ReadEvent(const std::vector<Word>& words, size_t& at, GameEvent& event) {
    if (!Expect(words, at, "event")) {
        return false;
    }
    for (const auto& known : kEvents) {
        if (words[at].text == known.word) {
            event = known.event;
            ++at;
            return true;
        }
    }
    Error("unknown event " + Quote(words[at].text) + "; events are " + kEventList);
    return false;
}

bool MapFileParser::ReadType(const std::vector<Word>& words, size_t& at, ValueType& type) {
    if (!Expect(words, at, "type")) {
        return false;
    }
    for (const auto& known : kTypes) {
        if (words[at].text == known.word) {
            type = known.type;
            ++at;
            return true;
        }
    }
    Error("unknown type or condition " + Quote(words[at].text) +
          "; expected bool, int, float, string, local_car_in, any_car_in or event");
    return false;
}

bool MapFileParser::ReadName(const std::vector<Word>& words, size_t& at, std::string& name) {
    return ReadText(words, at, "variable name", kMaxName, name);
}

// Stores the text only if it is not empty and passes CheckText; on failure both `text` and the
// cursor stay as they were.
bool MapFileParser::ReadText(const std::vector<Word>& words, size_t& at, const char* what,
                             size_t maxLength, std::string& text) {
    if (!Expect(words, at, what)) {
        return false;
    }
    const std::string& word = words[at].text;
    if (word.empty()) {
        Error(std::string(what) + " is empty");
        return false;
    }
    if (!CheckText(word, what, maxLength)) {
        return false;
    }
    text = word;
    ++at;
    return true;
}

bool MapFileParser::CheckText(const std::string& word, const char* what, size_t maxLength) {
    // ShownText gives back valid text unchanged, so a difference means the bytes are not proper
    // UTF-8. This comes before the length test, because CharacterCount relies on valid UTF-8.
    if (ShownText(word) != word) {
        Error(std::string(what) + " is not UTF-8 text: " + Quote(word));
        return false;
    }
    if (CharacterCount(word) > maxLength) {
        Error(std::string(what) + " is longer than " + std::to_string(maxLength) + " characters");
        return false;
    }
    if (!IsPlainText(word)) {
        Error(std::string(what) + " holds a control character");
        return false;
    }
    return true;
}

// Stores the variant alternative that belongs to `type`. Quoted words are refused for bool, int
// and float, so "5" in quotes is a text and never a number here.
bool MapFileParser::ReadValue(const std::vector<Word>& words, size_t& at, ValueType type,
                              Value& value) {
    if (!Expect(words, at, "value")) {
        return false;
    }
    const Word& word = words[at];
    switch (type) {
        case ValueType::Bool:
            if (word.quoted || (word.text != "true" && word.text != "false")) {
                Error("a bool is true or false, not " + Quote(word.text));
                return false;
            }
            value = word.text == "true";
            break;
        case ValueType::Int: {
            int32_t number = 0;
            // Tested here because ReadInt does not look at quotes.
            if (word.quoted) {
                Error("an int is a whole number, not the text " + Quote(word.text));
                return false;
            }
            if (!ReadInt(words, at, "int", INT32_MIN, INT32_MAX, number)) {
                return false;
            }
            value = number;
            // Returns directly, since ReadInt has already moved the cursor; going on to the
            // increment below would skip a word.
            return true;
        }
        case ValueType::Float: {
            float number = 0;
            if (word.quoted || !ParseWholeFloat(word.text, number)) {
                Error("a float is a finite number, not " + Quote(word.text));
                return false;
            }
            value = number;
            break;
        }
        case ValueType::String:
            // CheckText rather than ReadText, so an empty string is a valid value.
            if (!CheckText(word.text, "a string value", kMaxString)) {
                return false;
            }
            value = word.text;
            break;
    }
    ++at;
    return true;
}

// Reads a whole number from low to high, both included. `value` is written only on success, which
// callers use: map.splits stays 0 after a bad line.
bool MapFileParser::ReadInt(const std::vector<Word>& words, size_t& at, const char* what,
                            int64_t low, int64_t high, int32_t& value) {
    if (!Expect(words, at, what)) {
        return false;
    }
    int64_t number = 0;
    // Parsed as 64 bits so that a number too big for 32, such as 3000000000, gets the out-of-range
    // message below and not the one about whole numbers.
    if (!ParseWholeInt(words[at].text, number)) {
        Error(std::string(what) + " must be a whole number, not " + Quote(words[at].text));
        return false;
    }
    if (number < low || number > high) {
        Error(std::string(what) + " " + words[at].text + " is out of range (" +
              std::to_string(low) + " to " + std::to_string(high) + ")");
        return false;
    }
    value = static_cast<int32_t>(number);
    ++at;
    return true;
}

bool MapFileParser::ReadCoordinate(const std::vector<Word>& words, size_t& at, const char* what,
                                   float& value) {
    if (!Expect(words, at, what)) {
        return false;
    }
    float number = 0;
    if (!ParseWholeFloat(words[at].text, number)) {
        Error(std::string(what) + " must be a number, not " + Quote(words[at].text));
        return false;
    }
    // Holds for negative values too. The message writes the limit out, so it has to be changed
    // together with kMaxCoordinate.
    if (std::fabs(number) > kMaxCoordinate) {
        Error(std::string(what) + " " + words[at].text +
              " is out of range (at most 10000000 "
              "from 0)");
        return false;
    }
    value = number;
    ++at;
    return true;
}

// N, segment, segment+N, segment-N, K*segment, K*segment+N, K*segment-N; no blanks inside.
bool MapFileParser::ReadSegmentValue(const std::vector<Word>& words, size_t& at,
                                     SegmentValue& value) {
    if (!Expect(words, at, "value")) {
        return false;
    }
    const std::string& text = words[at].text;
    const auto fail = [&] {
        Error("expected N, segment, segment+N, segment-N or K*segment+N, not " + Quote(text));
        return false;
    };
    const size_t word = text.find("segment");
    int64_t factor = 0, offset = 0;
    if (word == std::string::npos) {
        // A plain N leaves factor at 0, so the target is the same in every segment.
        if (!ParseWholeInt(text, offset)) {
            return fail();
        }
    } else {
        factor = 1;
        if (word > 0) {
            // The part before the star must be a whole number. In '2*segment-1', `word` is 2,
            // text[1] is the star and '2' becomes the factor; '*segment' fails, because nothing
            // stands before the star.
            if (text[word - 1] != '*' || !ParseWholeInt(text.substr(0, word - 1), factor)) {
                return fail();
            }
        }
        // 7 is the length of "segment". For '2*segment-1' the rest is '-1': the sign is cut off, 1
        // is parsed and then negated, so the target is 2 * 3 - 1 = 5 in segment 3.
        const std::string rest = text.substr(word + 7);
        if (!rest.empty() &&
            ((rest[0] != '+' && rest[0] != '-') || !ParseWholeInt(rest.substr(1), offset))) {
            return fail();
        }
        if (!rest.empty() && rest[0] == '-') {
            offset = -offset;
        }
    }
    // Keeps both numbers well inside 32 bits, so the casts below lose nothing. The message repeats
    // the limit as text.
    constexpr int64_t kLimit = 1000000;
    if (factor < -kLimit || factor > kLimit || offset < -kLimit || offset > kLimit) {
        Error("numbers in " + Quote(text) + " must lie within -1000000 to 1000000");
        return false;
    }
    value.factor = static_cast<int32_t>(factor);
    value.offset = static_cast<int32_t>(offset);
    ++at;
    return true;
}

}  // namespace mapfile
