/*
 * Turns LiveSplit's replies about its timer into sentences that tell the runner how its place
 * differs from the map's. ParseTimerPhase reads the phase reply, the manager stores it beside the
 * parsed split index, and PlaceDisagreement compares the pair with the splitter's own place, while
 * SplitCountDisagreement compares only the totals. No state is kept between calls, and an empty
 * string means there is nothing to warn of.
 */
#include "LiveSplitPlace.h"

namespace {

struct PhaseName {
    TimerPhase phase;
    const char* name;
};
constexpr PhaseName kPhaseNames[] = {
    {TimerPhase::NotRunning, "NotRunning"},
    {TimerPhase::Running, "Running"},
    {TimerPhase::Paused, "Paused"},
    {TimerPhase::Ended, "Ended"},
};

std::string Number(int64_t value) {
    return std::to_string(value);
}

}  // namespace

// The match is exact, case included. Other text gives nullopt, which OnAnswer drops and
// PlaceDisagreement treats as no answer.
std::optional<TimerPhase> ParseTimerPhase(std::string_view text) {
    for (const auto& entry : kPhaseNames) {
        if (text == entry.name) {
            return entry.phase;
        }
    }
    return std::nullopt;
}

// LiveSplit's split index counts the splits it has made: split index + 1 is the split it waits
// for, as the splitter's segment is. A complete map is at its last split.
std::string PlaceDisagreement(const SplitterPlace& splitter, const LiveSplitPlace& liveSplit) {
    if (!liveSplit.phase || !liveSplit.splitIndex) {
        return {};
    }
    const int32_t splits = splitter.splits;
    // With 11 splits a finished map has segment 12, which the text shows as split 11 of 11.
    const bool complete = splitter.segment > splits;
    const std::string map = "this map at split " + Number(complete ? splits : splitter.segment) +
                            " of " + Number(splits);
    const int index = *liveSplit.splitIndex;
    switch (*liveSplit.phase) {
        case TimerPhase::NotRunning:
            return "LiveSplit is not running, " + map + ": LiveSplit was reset by hand.";
        case TimerPhase::Ended:
            if (complete && index == splits) {
                return {};
            }
            return "LiveSplit ended the run at split " + Number(index) + " of its splits, " + map +
                   (index < splits ? ": LiveSplit's splits file has fewer segments than this "
                                     "map's " +
                                         Number(splits) + ", or a split was made by hand."
                                   : ": a split was made by hand in LiveSplit.");
        case TimerPhase::Running:
        case TimerPhase::Paused:
            break;
    }
    // A complete map must not pass here: with 11 splits its segment is 12, so a LiveSplit still
    // running at index 11 would match although its run has not ended.
    if (!complete && index + 1 == splitter.segment) {
        return {};
    }
    const std::string where =
        "LiveSplit is at split " + Number(index + 1) + " of its splits, " + map;
    if (complete) {
        return where + ": LiveSplit's splits file has more segments than this map's " +
               Number(splits) + ", or a split was made by hand.";
    }
    if (splitter.start) {
        return where + ": LiveSplit's attempt was already running, so the start began no new one.";
    }
    return where + ": a split was made, skipped or undone in LiveSplit by hand.";
}

// OnPlaceAnswer hands this to Warn before the place check, so when both disagree after a start,
// the segment count is what gets told.
std::string SplitCountDisagreement(int32_t splits, int segments) {
    if (segments == splits) {
        return {};
    }
    return "LiveSplit's splits file has " + Number(segments) + " segments and this map " +
           Number(splits) + " splits: LiveSplit will " +
           (segments < splits ? "end the run before this map's last split."
                              : "not end the run at this map's last split.") +
           " Save this map's splits file and open it in LiveSplit.";
}
