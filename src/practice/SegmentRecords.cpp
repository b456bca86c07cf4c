/*
 * Keeps a map's segment times up to date and puts each comparison into words. Add judges a time
 * against the best before storing it, and Comparison::Text later renders that result.
 */
#include "SegmentRecords.h"

#include "practice/PracticeTime.h"

std::string SegmentRecords::Comparison::Text() const {
    switch (kind) {
        case Kind::FirstTime:
            return "first time";
        case Kind::NewBest:
            return "new best, " + practice::DeltaText(delta);
        case Kind::NotBest:
            break;
    }
    return "best " + practice::SecondsText(previousBest) + ", " + practice::DeltaText(delta);
}

SegmentRecords::Comparison SegmentRecords::Add(int32_t segment, int64_t ticks) {
    Segment& record = segments[segment];
    Comparison comparison;
    // Must be asked before the push below, which makes HasBest true even for a first time.
    if (record.HasBest()) {
        comparison.previousBest = record.best;
        comparison.delta = ticks - record.best;
        comparison.kind =
            ticks < record.best ? Comparison::Kind::NewBest : Comparison::Kind::NotBest;
    }
    if (comparison.IsBest()) {
        record.best = ticks;
    }
    // The 31st time drops the oldest; best is kept apart, so it outlives its own entry in recent.
    if (record.recent.size() == kRecent) {
        record.recent.erase(record.recent.begin());
    }
    record.recent.push_back(ticks);
    return comparison;
}

const SegmentRecords::Segment* SegmentRecords::Find(int32_t segment) const {
    const auto found = segments.find(segment);
    return found == segments.end() ? nullptr : &found->second;
}
