//! The auto splitter of a map file: the file's rules, tested as the built-in splitters test theirs.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autosplitters/AutoSplitterComponent.h"
#include "mapfiles/MapDefinition.h"
#include "mapfiles/SegmentRuleIndex.h"
#include "mapfiles/UnwrittenReport.h"

// Game thread, like every splitter. On each reported event (post only), while enabled: first
// the file's writes for that event, then, on a car's input report, every watched variable is
// read once; then the start rules (before the run), at most one split (rules of the running
// segment), and the reset rules (of the segment at that point), in that order. Variable and
// box conditions are tested on input reports, event conditions on their event. Only the rules
// of the running segment are tested (through an index), and the cars' places are read once a
// report, so a tick costs what the running segment's rules cost, whatever the file holds.
class FileAutoSplitterComponent : public AutoSplitterComponent {
  public:
    // unwritten: where a write that found no variable is said.
    FileAutoSplitterComponent(Splitwright* plugin,
                              std::shared_ptr<const mapfile::MapDefinition> map,
                              std::shared_ptr<mapfile::UnwrittenReport> unwritten);

    void OnEnable() override;
    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    std::string GetResetDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    // The file's name line for the segment; "Split N" without one.
    std::string GetSegmentName(int32_t segment) const override;

  private:
    // A variable the map does not have, or has as another kind, holds no value: no test is
    // true on it, and the value it first shows is where it starts, not a change.
    struct Watched {
        mapfile::ValueType type;
        std::string name;
        std::optional<mapfile::Value> old;
        std::optional<mapfile::Value> current;
    };
    // Why a watched variable holds no value, for the live view: kReadable, kMissing, or the
    // kind the map has it as (a KismetVariableType).
    static constexpr int32_t kReadable = -1;
    static constexpr int32_t kMissing = -2;

    // The rules of the live view's line for one segment; the others are counted.
    static constexpr size_t kDescribedRules = 6;

    std::optional<mapfile::Value> Read(size_t index) const;
    bool Holds(size_t ruleIndex, bool isInputReport, const mapfile::GameEvent* event);
    bool HoldsFor(const mapfile::VariableTest& test, const Watched& watched) const;
    // Why the rule's variable cannot hold now, as " (...)", or nothing. Any thread.
    std::string WhyNot(const mapfile::Rule& rule, size_t ruleIndex) const;
    bool InBox(const mapfile::BoxCondition& condition, size_t ruleIndex);
    bool Decides(mapfile::Decision decision, bool isInputReport, const mapfile::GameEvent* event);
    // The local car's place and every car's, read from the game once a report.
    const std::optional<Vector>& LocalCarPlace();
    const std::vector<Vector>& CarPlaces();

    const std::shared_ptr<const mapfile::MapDefinition> map;
    const std::shared_ptr<mapfile::UnwrittenReport> unwritten;
    std::vector<Watched> watched;
    // One for each of watched: written on the game thread, read by the overlay's live view.
    std::unique_ptr<std::atomic<int32_t>[]> readings;
    // For each rule, the index of its variable in watched (unused for other conditions).
    std::vector<size_t> watchedOfRule;
    // For each rule, the reach of its box (unused for other conditions).
    std::vector<float> reachOfRule;
    // By Decision: the rules of each segment.
    const std::vector<mapfile::SegmentRuleIndex> rulesOf;

    // Game thread: the cars' places of the report being handled, once read.
    bool localCarRead = false;
    std::optional<Vector> localCar;
    bool carsRead = false;
    std::vector<Vector> cars;
};
