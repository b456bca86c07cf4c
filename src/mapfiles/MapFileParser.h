//! Reads the text of a map file into a MapDefinition, or says what is wrong with it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "mapfiles/LineWords.h"
#include "mapfiles/MapDefinition.h"

namespace mapfile {

struct ParseError {
    // 1-based; 0 for what concerns the whole file (a missing field).
    int line = 0;
    std::string message;
};

struct ParseResult {
    // Set only when the text has no error at all.
    std::optional<MapDefinition> map;
    std::vector<ParseError> errors;
};

// A file can only describe: every value is checked against its range here, keys and titles
// are kept to plain characters, and the one game command a file can cause (reloading the map)
// is allowed only in reset_map.
class MapFileParser {
  public:
    static constexpr size_t kMaxFileBytes = 1 << 20;
    static constexpr size_t kMaxErrors = 50;
    static constexpr int32_t kMaxSplits = 1000;
    static constexpr int32_t kMaxCheckpoints = 99;
    // Every coordinate and size is at most this far from 0.
    static constexpr float kMaxCoordinate = 1e7f;

    static ParseResult Parse(std::string_view text);

  private:
    explicit MapFileParser(std::string_view text);

    void ParseLine(const std::vector<Word>& words);
    void ParseSegmentName(const std::vector<Word>& words);
    void ParseRule(Decision decision, const std::vector<Word>& words);
    void ParseEventWrite(const std::vector<Word>& words);
    void ParseAction(std::vector<Action>& into, const std::vector<Word>& words, size_t from,
                     bool reloadAllowed);
    void ParseCheckpointSegment(int32_t checkpoint, const std::vector<Word>& words, size_t at);
    void CheckWhole();
    void CheckCourseCoversTheRun();

    // Each reads at words[at] and moves at past what it read; false after reporting an error.
    bool ReadCondition(const std::vector<Word>& words, size_t& at, Condition& condition);
    bool ReadVariableTest(const std::vector<Word>& words, size_t& at, VariableCondition& into);
    bool ReadBox(const std::vector<Word>& words, size_t& at, OrientedBox& box);
    bool ReadWrite(const std::vector<Word>& words, size_t& at, VariableWrite& write);
    bool ReadEvent(const std::vector<Word>& words, size_t& at, GameEvent& event);
    bool ReadType(const std::vector<Word>& words, size_t& at, ValueType& type);
    bool ReadName(const std::vector<Word>& words, size_t& at, std::string& name);
    bool ReadValue(const std::vector<Word>& words, size_t& at, ValueType type, Value& value);
    bool ReadInt(const std::vector<Word>& words, size_t& at, const char* what, int64_t low,
                 int64_t high, int32_t& value);
    bool ReadCoordinate(const std::vector<Word>& words, size_t& at, const char* what, float& value);
    bool ReadSegmentValue(const std::vector<Word>& words, size_t& at, SegmentValue& value);
    bool ReadText(const std::vector<Word>& words, size_t& at, const char* what, size_t maxLength,
                  std::string& text);
    // UTF-8 text of at most maxLength characters, none of them a control character; false
    // after reporting what is wrong.
    bool CheckText(const std::string& word, const char* what, size_t maxLength);
    bool Expect(const std::vector<Word>& words, size_t at, const char* what);
    bool End(const std::vector<Word>& words, size_t at);
    void Error(std::string message);
    void ErrorAt(int line, std::string message);

    std::string_view text;
    MapDefinition map;
    std::vector<ParseError> errors;
    int line = 0;
    // Where each single field was given, for the message about a second one.
    int titleLine = 0, keyLine = 0, splitsLine = 0, relayLine = 0;
    int describeLines[3] = {0, 0, 0};
    std::vector<int> checkpointLines;
    // The line of each checkpoint's segment, as checkpointSegments; 0 where none is given.
    std::vector<int> checkpointSegmentLines;
    // The line of each segment's name, as segmentNames; 0 where none is given.
    std::vector<int> nameLines;
};

}  // namespace mapfile
