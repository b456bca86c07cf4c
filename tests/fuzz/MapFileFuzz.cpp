// Fuzzes what a runner can share: the map file parser, and the texts the live view makes
// from whatever it accepts. A parsed file must hold only values in their ranges.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Require.h"
#include "mapfiles/MapFileParser.h"
#include "mapfiles/RuleText.h"

using fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const mapfile::ParseResult result = mapfile::MapFileParser::Parse(text);
    Require(result.map.has_value() == result.errors.empty());
    Require(result.errors.size() <= mapfile::MapFileParser::kMaxErrors);
    if (!result.map) {
        return 0;
    }
    const auto& map = *result.map;
    Require(map.splits >= 1 && map.splits <= mapfile::MapFileParser::kMaxSplits);
    Require(!map.key.empty() && map.key.size() <= 32);
    for (char c : map.key) {
        Require((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_');
    }
    Require(!map.title.empty());
    for (const auto& checkpoint : map.checkpoints) {
        Require(!checkpoint.empty());
        for (const auto& action : checkpoint) {
            Require(!std::holds_alternative<mapfile::ReloadMap>(action));
        }
    }
    for (const auto& rule : map.rules) {
        Require(rule.firstSegment <= rule.lastSegment);
        for (int32_t segment = 0; segment <= map.splits + 1; ++segment) {
            Require(!mapfile::DescribeCondition(rule.when, segment).empty());
        }
    }
    return 0;
}
