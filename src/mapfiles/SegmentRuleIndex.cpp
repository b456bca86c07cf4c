/*
 * Builds the tree in two passes over the rules, first counting what each node will hold, then
 * filing rule indices into one flat array. Both passes must visit the same nodes, which is why
 * they share forEachRange.
 */
#include "SegmentRuleIndex.h"

#include <algorithm>

namespace mapfile {

namespace {

// Calls file(node) for each node of the fewest whose ranges make [first, last] exactly.
template <typename File>
void Cover(size_t leaves, size_t first, size_t last, File file) {
    // With 8 leaves, segments 2 to 5 start as low 10 and high 14 (exclusive). One level up they
    // are 5 and 7: both are odd, so nodes 5 (segments 2-3) and 6 (segments 4-5) are filed, and the
    // bounds meet.
    for (size_t low = first + leaves, high = last + leaves + 1; low < high; low /= 2, high /= 2) {
        if (low % 2 == 1) {
            file(low++);
        }
        if (high % 2 == 1) {
            file(--high);
        }
    }
}

}  // namespace

SegmentRuleIndex::SegmentRuleIndex(const std::vector<Rule>& rules, Decision decision,
                                   int32_t lastSegment) {
    const auto segments = static_cast<size_t>(std::max(lastSegment, 0)) + 1;
    while (leaves < segments) {
        leaves *= 2;
    }
    // Counted first, then filed, so that one array holds every node's rules in file order.
    std::vector<uint32_t> counts(2 * leaves + 1, 0);
    const auto forEachRange = [&](auto file) {
        for (size_t i = 0; i < rules.size(); ++i) {
            const Rule& rule = rules[i];
            // Ranges are cut to 0 through lastSegment; one that is empty after that is skipped.
            const int32_t first = std::max(rule.firstSegment, 0);
            const int32_t last = std::min(rule.lastSegment, lastSegment);
            if (rule.decision == decision && first <= last) {
                Cover(leaves, static_cast<size_t>(first), static_cast<size_t>(last),
                      [&](size_t node) { file(node, i); });
            }
        }
    };
    forEachRange([&](size_t node, size_t) { ++counts[node]; });
    starts.assign(2 * leaves + 1, 0);
    // Running sums: a node starts where the one before it ends. The extra last entry is the total
    // and closes the last leaf.
    for (size_t node = 1; node <= 2 * leaves; ++node) {
        starts[node] = starts[node - 1] + counts[node - 1];
    }
    filed.resize(starts[2 * leaves]);
    std::vector<uint32_t> next(starts.begin(), starts.end() - 1);
    forEachRange(
        [&](size_t node, size_t rule) { filed[next[node]++] = static_cast<uint32_t>(rule); });
}

}  // namespace mapfile
