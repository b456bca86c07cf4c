//! Which of a map file's rules can decide in a given segment, found without looking at the
//! rules of other segments.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "mapfiles/MapDefinition.h"

namespace mapfile {

// The rules of one decision, filed by their segments in a tree of segment ranges: each rule
// lies in the few nodes whose ranges together make its segments, and the rules of a segment
// are those of the nodes from its leaf up to the root. Finding them costs the rules found and
// about 11 nodes (1,002 segments at most), however many rules other segments have. Built once
// and never changed; any thread may read it.
class SegmentRuleIndex {
  public:
    // lastSegment: the highest segment the run can be in (the map's splits + 1). Open ranges
    // end there; segments past it hold no rules.
    SegmentRuleIndex(const std::vector<Rule>& rules, Decision decision, int32_t lastSegment);

    // Calls holds(index into rules) for each rule of the decision whose segments include
    // segment, once each, until one returns true; whether one did. The order is not the file's.
    template <typename Holds>
    bool Any(int32_t segment, Holds&& holds) const {
        if (segment < 0 || static_cast<size_t>(segment) >= leaves) {
            return false;
        }
        for (size_t node = leaves + static_cast<size_t>(segment); node >= 1; node /= 2) {
            for (uint32_t i = starts[node]; i < starts[node + 1]; ++i) {
                if (holds(static_cast<size_t>(filed[i]))) {
                    return true;
                }
            }
        }
        return false;
    }

  private:
    // Leaves of the tree: the segments 0 to lastSegment, rounded up to a power of two. Node n
    // (1 is the root) has children 2n and 2n + 1; leaf s is node leaves + s.
    size_t leaves = 1;
    // Node n's rules are filed[starts[n]] to filed[starts[n + 1] - 1].
    std::vector<uint32_t> starts;
    std::vector<uint32_t> filed;
};

}  // namespace mapfile
