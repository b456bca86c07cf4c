//! The practice part of a map's Auto Splitter panel: the running segment and its time, the
//! last time with its delta, the best, and a plot of a segment's latest times.
#pragma once

#include <cstdint>

#include "practice/PracticeView.h"
#include "practice/SegmentRecords.h"

class AutoSplitterComponent;

// Overlay only: it draws copies the session made under its lock.
class PracticePanel {
  public:
    // The segment whose times the plot shows: the one the runner picked, else the running one,
    // else the last one closed.
    int32_t PlottedSegment(const PracticeView& view) const;

    // running and plotted are the records of the running and the plotted segment, null when
    // they have no time; now is GameClock::TotalTicks. True when "Practise Again" was pressed.
    bool Render(const PracticeView& view, const SegmentRecords::Segment* running,
                const SegmentRecords::Segment* plotted, const AutoSplitterComponent& splitter,
                int64_t now);

  private:
    void RenderPlot(const PracticeView& view, const SegmentRecords::Segment* plotted,
                    const AutoSplitterComponent& splitter);

    // 0: follow the attempt.
    int32_t picked = 0;
};
