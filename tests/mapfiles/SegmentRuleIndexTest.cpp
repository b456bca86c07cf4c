// The rules of a segment found through the index: exactly those whose segments include it,
// each once, whatever the ranges, for each decision.
#include "mapfiles/SegmentRuleIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <vector>

namespace {

using mapfile::Decision;
using mapfile::Rule;
using mapfile::SegmentRuleIndex;

// Compares the index with a plain scan that serves as the reference: both get the same rules, and
// for each segment they must give the same rule positions. Open-ended rules use the largest
// int32_t as their last segment. The index is built for one decision and a highest segment, and is
// then asked through Any(), which passes rule positions to a callback until it returns true.
constexpr int32_t kOpen = std::numeric_limits<int32_t>::max();

Rule RuleOf(Decision decision, int32_t first, int32_t last) {
    Rule rule;
    rule.decision = decision;
    rule.firstSegment = first;
    rule.lastSegment = last;
    return rule;
}

// What the index must find: the rules a plain scan of the file finds.
std::vector<size_t> Scanned(const std::vector<Rule>& rules, Decision decision, int32_t segment) {
    std::vector<size_t> found;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].decision == decision && segment >= rules[i].firstSegment &&
            segment <= rules[i].lastSegment) {
            found.push_back(i);
        }
    }
    return found;
}

// Answering false each time makes Any() go through all the rules it has for the segment. The
// result is sorted because a scan lists rules in file order. Repeats are kept, so a rule visited
// twice fails the comparison.
std::vector<size_t> Indexed(const SegmentRuleIndex& index, int32_t segment) {
    std::vector<size_t> found;
    index.Any(segment, [&](size_t rule) {
        found.push_back(rule);
        return false;
    });
    std::sort(found.begin(), found.end());
    return found;
}

TEST(SegmentRuleIndex, FindsTheRulesOfEachSegmentAsAScanDoes) {
    for (const int32_t splits : {1, 2, 3, 7, 8, 100, 1000}) {
        std::vector<Rule> rules = {
            RuleOf(Decision::Start, 0, 0),           RuleOf(Decision::Split, 1, kOpen),
            RuleOf(Decision::Reset, 0, kOpen),       RuleOf(Decision::Split, 1, 1),
            RuleOf(Decision::Split, splits, splits), RuleOf(Decision::Reset, splits + 1, kOpen),
            RuleOf(Decision::Split, 1, splits),
        };
        // Seeded with the number of splits, so a failure comes back with the same rules.
        std::mt19937 random(static_cast<unsigned>(splits));
        std::uniform_int_distribution<int32_t> segment(1, splits);
        for (int i = 0; i < 300; ++i) {
            const int32_t a = segment(random);
            const int32_t b = segment(random);
            rules.push_back(RuleOf(i % 3 == 0 ? Decision::Reset : Decision::Split, std::min(a, b),
                                   i % 7 == 0 ? kOpen : std::max(a, b)));
        }
        for (const Decision decision : {Decision::Start, Decision::Split, Decision::Reset}) {
            const SegmentRuleIndex index(rules, decision, splits + 1);
            for (int32_t at = 0; at <= splits + 1; ++at) {
                EXPECT_EQ(Indexed(index, at), Scanned(rules, decision, at))
                    << "splits " << splits << ", segment " << at;
            }
            // Outside 0 to splits + 1 the index finds nothing, even though open-ended rules would
            // match the high segment in a scan.
            EXPECT_TRUE(Indexed(index, -1).empty());
            EXPECT_TRUE(Indexed(index, splits + 2 + 4096).empty());
        }
    }
}

TEST(SegmentRuleIndex, StopsAtTheFirstRuleThatHolds) {
    // All 50 rules cover segment 4, so only the callback's third answer can end the search there.
    // Segment 0 lies before them all.
    const std::vector<Rule> rules(50, RuleOf(Decision::Split, 1, kOpen));
    const SegmentRuleIndex index(rules, Decision::Split, 11);
    int asked = 0;
    EXPECT_TRUE(index.Any(4, [&](size_t) { return ++asked == 3; }));
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(index.Any(0, [&](size_t) { return true; }));
}

}  // namespace
