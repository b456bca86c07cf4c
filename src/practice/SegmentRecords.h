//! One map's practice record: each segment's best time and its latest times, in ticks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// A plain value; its owner guards it.
class SegmentRecords {
  public:
    // The plot shows this many of a segment's latest times.
    static constexpr size_t kRecent = 30;

    struct Segment {
        // Meaningful once recent is not empty.
        int64_t best = 0;
        // The latest times, oldest first; at most kRecent.
        std::vector<int64_t> recent;
        bool HasBest() const { return !recent.empty(); }
    };

    // How a time compares with the best before it.
    struct Comparison {
        enum class Kind { FirstTime, NewBest, NotBest };
        Kind kind = Kind::FirstTime;
        // The best before this time (not for FirstTime).
        int64_t previousBest = 0;
        // This time less the previous best (not for FirstTime).
        int64_t delta = 0;
        bool IsBest() const { return kind != Kind::NotBest; }
        // "first time", "new best, -0.083", "best 9.400, +0.117"
        std::string Text() const;
    };

    // Adds a time of the segment and says how it compares with the best before it. A time
    // equal to the best is no new best.
    Comparison Add(int32_t segment, int64_t ticks);
    // Null when the segment has no time yet.
    const Segment* Find(int32_t segment) const;
    bool Empty() const { return segments.empty(); }

  private:
    std::map<int32_t, Segment> segments;
};
