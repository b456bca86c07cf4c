//! Where LiveSplit stands in its splits beside where a map's splitter stands, told in words.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// LiveSplit's timer phase, as getcurrenttimerphase names it.
enum class TimerPhase { NotRunning, Running, Paused, Ended };
std::optional<TimerPhase> ParseTimerPhase(std::string_view text);

// A splitter's place just after a start or split it sent. Plain data.
struct SplitterPlace {
    // The splitter whose panel shows a disagreement; only compared, never called.
    const void* owner = nullptr;
    std::string mapTitle;
    // As the splitter counts: 1 to splits while a segment runs, splits + 1 once it is complete.
    int32_t segment = 0;
    int32_t splits = 0;
    bool start = false;
};

// LiveSplit's answers right after that line; empty where it gave none.
struct LiveSplitPlace {
    std::optional<TimerPhase> phase;
    std::optional<int> splitIndex;
};

// One line saying how the two disagree, e.g. "LiveSplit is at split 12 of its splits, this map
// at split 11 of 11: ..."; empty when they agree or LiveSplit did not say where it stands.
std::string PlaceDisagreement(const SplitterPlace& splitter, const LiveSplitPlace& liveSplit);
// The same for the number of LiveSplit's segments (getsplitcount) beside the map's splits;
// empty when they are equal.
std::string SplitCountDisagreement(int32_t splits, int segments);
