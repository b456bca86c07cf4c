// LiveSplit's answers beside a splitter's place: when they disagree, and the words for it.
#include "livesplit/LiveSplitPlace.h"

#include <gtest/gtest.h>

namespace {

// Feeds pairs of a splitter's place and LiveSplit's answers through the comparison and checks the
// exact warning, where an empty text means the two agree or too little is known. Each table row
// becomes one splitter on a map of 11 splits and one answer. The remaining tests cover the warning
// for differing segment counts and the reading of LiveSplit's phase words.
struct PlaceCase {
    const char* what;
    // Counts from 1, and in step it is one more than LiveSplit's index: segment 5 goes with index
    // 4. The warnings cap it at the number of splits, so segment 12 reads as "split 11 of 11".
    int32_t segment;
    // True when the line just crossed was the start. A mismatch is then put down to an attempt
    // that was already running, not to a split made by hand.
    bool start;
    // Empty when LiveSplit did not answer. Without both phase and index no warning is given, even
    // for an index that is plainly off.
    std::optional<TimerPhase> phase;
    // Counts from 0 and is worded by phase: a running index 5 is "at split 6", while an ended
    // index 10 is "ended the run at split 10", since no split is under way any more.
    std::optional<int> splitIndex;
    const char* warning;
};

// A map of 11 splits. Its segment is the one running after the line (12: the run is complete).
constexpr PlaceCase kCases[] = {
    {"start taken", 1, true, TimerPhase::Running, 0, ""},
    {"split in step", 5, false, TimerPhase::Running, 4, ""},
    {"paused in step", 5, false, TimerPhase::Paused, 4, ""},
    {"last split, LiveSplit ended with it", 12, false, TimerPhase::Ended, 11, ""},
    {"no answer", 5, false, std::nullopt, std::nullopt, ""},
    {"phase only", 5, false, TimerPhase::Running, std::nullopt, ""},
    {"index only", 5, false, std::nullopt, 7, ""},
    {"more segments in LiveSplit", 12, false, TimerPhase::Running, 11,
     "LiveSplit is at split 12 of its splits, this map at split 11 of 11: LiveSplit's splits file "
     "has more segments than this map's 11, or a split was made by hand."},
    {"fewer segments in LiveSplit", 11, false, TimerPhase::Ended, 10,
     "LiveSplit ended the run at split 10 of its splits, this map at split 11 of 11: LiveSplit's "
     "splits file has fewer segments than this map's 11, or a split was made by hand."},
    {"a split by hand", 5, false, TimerPhase::Running, 5,
     "LiveSplit is at split 6 of its splits, this map at split 5 of 11: a split was made, skipped "
     "or undone in LiveSplit by hand."},
    {"a split undone by hand", 5, false, TimerPhase::Paused, 2,
     "LiveSplit is at split 3 of its splits, this map at split 5 of 11: a split was made, skipped "
     "or undone in LiveSplit by hand."},
    {"a start LiveSplit ignored", 1, true, TimerPhase::Running, 3,
     "LiveSplit is at split 4 of its splits, this map at split 1 of 11: LiveSplit's attempt was "
     "already running, so the start began no new one."},
    {"reset by hand", 5, false, TimerPhase::NotRunning, -1,
     "LiveSplit is not running, this map at split 5 of 11: LiveSplit was reset by hand."},
    {"ended after a split by hand", 12, false, TimerPhase::Ended, 12,
     "LiveSplit ended the run at split 12 of its splits, this map at split 11 of 11: a split was "
     "made by hand in LiveSplit."},
};

TEST(LiveSplitPlaceTest, DisagreementsAreToldAndAgreementIsQuiet) {
    for (const auto& c : kCases) {
        // Names the row in a failure, as all rows share one check.
        SCOPED_TRACE(c.what);
        const SplitterPlace splitter{nullptr, "Speed Jump Rings 2", c.segment, 11, c.start};
        EXPECT_EQ(PlaceDisagreement(splitter, {c.phase, c.splitIndex}), c.warning);
    }
}

// The map's count comes first and LiveSplit's second. Their order of size picks the consequence:
// 10 against 11 ends the run early, 12 against 11 leaves it running after the last split.
TEST(LiveSplitPlaceTest, SegmentCountsThatDifferAreTold) {
    EXPECT_EQ(SplitCountDisagreement(11, 11), "");
    EXPECT_EQ(SplitCountDisagreement(11, 10),
              "LiveSplit's splits file has 10 segments and this map 11 splits: LiveSplit will end "
              "the run before this map's last split. Save this map's splits file and open it in "
              "LiveSplit.");
    EXPECT_EQ(SplitCountDisagreement(11, 12),
              "LiveSplit's splits file has 12 segments and this map 11 splits: LiveSplit will not "
              "end the run at this map's last split. Save this map's splits file and open it in "
              "LiveSplit.");
}

// The match is exact and minds upper and lower case. Other text, including an empty answer, gives
// no phase instead of a default one.
TEST(LiveSplitPlaceTest, PhasesAreLiveSplitsOwnWords) {
    EXPECT_EQ(ParseTimerPhase("NotRunning"), TimerPhase::NotRunning);
    EXPECT_EQ(ParseTimerPhase("Running"), TimerPhase::Running);
    EXPECT_EQ(ParseTimerPhase("Paused"), TimerPhase::Paused);
    EXPECT_EQ(ParseTimerPhase("Ended"), TimerPhase::Ended);
    EXPECT_EQ(ParseTimerPhase("running"), std::nullopt);
    EXPECT_EQ(ParseTimerPhase("pong"), std::nullopt);
    EXPECT_EQ(ParseTimerPhase(""), std::nullopt);
}

}  // namespace
