// The map view's labels: labels of one place merge, none covers another or a checkpoint's dot,
// and however many there are, they take no more vertices than they are given.
#include "autosplitters/MapViewLabels.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Rank = MapViewLabels::Rank;

// Dear ImGui's default font: 7 pixels a character, 13 a line.
ViewPoint Measure(const char* text) {
    return {7.0f * static_cast<float>(std::strlen(text)), 13.0f};
}

// Edges in canvas pixels: x0 and y0 are the left and top, x1 and y1 the right and bottom, since y
// grows downwards.
struct Box {
    float x0, y0, x1, y1;
};

// Rebuilds the rectangle a piece covers from its top left corner and the same Measure that Place
// was given, so the two agree on sizes. A piece with a null text is a count such as "+6"; MoreText
// writes it into the local buffer, which has to live until Measure has read it.
Box BoxOf(const MapViewLabels::Piece& piece) {
    char more[16];
    const ViewPoint size =
        Measure(piece.text != nullptr ? piece.text : MapViewLabels::MoreText(piece.more, more));
    return {piece.at.x, piece.at.y, piece.at.x + size.x, piece.at.y + size.y};
}

// The comparisons are strict, so boxes that only touch do not overlap: one from 0 to 14 and the
// next from 14 to 28 may stand side by side.
bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Shown(const MapViewLabels& labels) {
    std::string text;
    char more[16];
    for (const auto& piece : labels.Pieces()) {
        text += (text.empty() ? "" : " ") +
                std::string(piece.text != nullptr ? piece.text
                                                  : MapViewLabels::MoreText(piece.more, more));
    }
    return text;
}

constexpr ViewPoint kMin{0, 0};
constexpr ViewPoint kMax{400, 300};

TEST(MapViewLabels, LabelsOfBoxesWithCloseCentresMergeIntoOneLineBestRankedFirst) {
    MapViewLabels labels;
    labels.Begin(kMin, kMax);
    // Added out of rank order, so the expected "4 reset 1" can only come from sorting by rank. The
    // three centres lie within 5 pixels of each other on either axis; the "7" is 100 pixels off
    // and stays a label of its own.
    labels.Add(Rank::Passed, {200, 150}, 100, "1", 1);
    labels.Add(Rank::Awaited, {203, 148}, 100, "4", 2);
    labels.Add(Rank::Reset, {198, 153}, 100, "reset", 3);
    labels.Add(Rank::Other, {300, 150}, 100, "7", 4);
    labels.Place(Measure, 1000);
    EXPECT_EQ(Shown(labels), "4 reset 1 7");
    const auto& pieces = labels.Pieces();
    ASSERT_EQ(pieces.size(), 4u);
    // One row over the best ranked box's middle, each text in its own colour.
    EXPECT_EQ(pieces[0].colour, 2u);
    EXPECT_EQ(pieces[1].colour, 3u);
    EXPECT_EQ(pieces[0].at.y, pieces[2].at.y);
    EXPECT_FALSE(Overlap(BoxOf(pieces[0]), BoxOf(pieces[1])));
    EXPECT_FALSE(Overlap(BoxOf(pieces[1]), BoxOf(pieces[2])));
    // The merged line, from the first text's left edge to the third's right edge, is centred on x
    // = 203, the awaited box's centre, and not on the first added box's 200.
    EXPECT_NEAR((BoxOf(pieces[0]).x0 + BoxOf(pieces[2]).x1) * 0.5f, 203.0f, 0.01f);
    EXPECT_EQ(labels.LeftOut(), 0u);
}

TEST(MapViewLabels, AMergedLabelShowsAFewTextsAndCountsTheRest) {
    MapViewLabels labels;
    labels.Begin(kMin, kMax);
    for (int i = 1; i <= 9; ++i) {
        // Static, so the strings outlive the loop and the pointers given to Add are still good
        // when Place and Shown run.
        static const std::string texts[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
        labels.Add(Rank::Other, {100, 100}, 300, texts[i - 1].c_str(), 0);
    }
    labels.Place(Measure, 1000);
    // Nine labels of equal rank keep the order they were added in: three are written out and 9 - 3
    // = 6 are counted.
    EXPECT_EQ(Shown(labels), "1 2 3 +6");
}

TEST(MapViewLabels, ABoxLabelGoesBesideACheckpointsDotAtItsMiddleAndNumbersDoNotMerge) {
    MapViewLabels labels;
    labels.Begin(kMin, kMax);
    // A checkpoint where the box stands, as `where` prints both lines for one place.
    labels.Keep({200, 150}, 5.0f);
    labels.Add(Rank::Checkpoint, {200, 150}, 0, "3", 9);
    labels.Add(Rank::Awaited, {200, 150}, 200, "12", 1);
    labels.Place(Measure, 1000);
    ASSERT_EQ(labels.Pieces().size(), 2u) << Shown(labels);
    // The square around the kept dot: 200 and 150, each 5 pixels either way.
    const Box dot{195, 145, 205, 155};
    for (const auto& piece : labels.Pieces()) {
        EXPECT_FALSE(Overlap(BoxOf(piece), dot)) << piece.text;
    }
    EXPECT_FALSE(Overlap(BoxOf(labels.Pieces()[0]), BoxOf(labels.Pieces()[1])));
}

TEST(MapViewLabels, ASmallBoxsLabelGoesBesideItAndALargeOnesOverItsMiddle) {
    MapViewLabels labels;
    labels.Begin(kMin, kMax);
    labels.Add(Rank::Other, {100, 100}, 40, "12", 0);
    labels.Add(Rank::Other, {300, 100}, 10, "13", 0);
    labels.Place(Measure, 1000);
    ASSERT_EQ(labels.Pieces().size(), 2u);
    // "12" measures 14 by 13 pixels, so centred on (100, 100) it starts at 93 and 93.5. It fits in
    // the box of 40, but "13" does not fit in the box of 10 and has to start to the right of it.
    EXPECT_EQ(labels.Pieces()[0].at.x, 100 - 7.0f);
    EXPECT_EQ(labels.Pieces()[0].at.y, 100 - 6.5f);
    EXPECT_GE(labels.Pieces()[1].at.x, 300 + MapViewLabels::kBesideBox);
}

// However crowded: on the canvas, never over each other or a dot, within the vertices given,
// and the best ranked placed first.
TEST(MapViewLabels, ManyLabelsAreThinnedOutWithinTheirVertices) {
    // A fixed seed repeats the same layout on each run. The ranges reach 20 pixels past the
    // canvas, so some dots and labels lie outside it.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> x(-20, 420);
    std::uniform_real_distribution<float> y(-20, 320);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i) {
        texts.push_back(std::to_string(i % 1000 + 1));
    }
    // At 7 by 13 pixels a glyph, at most 120000 / 91 = 1318 glyphs fit on the canvas without
    // overlap, far fewer than 20,001 labels written out would take. So labels are thinned under
    // the large budget too, not only under the small one.
    for (const int vertices : {400, 100000}) {
        MapViewLabels labels;
        labels.Begin(kMin, kMax);
        std::vector<Box> dots;
        for (int i = 0; i < 50; ++i) {
            const ViewPoint at{x(random), y(random)};
            labels.Keep(at, 5.0f);
            dots.push_back({at.x - 5, at.y - 5, at.x + 5, at.y + 5});
        }
        labels.Add(Rank::Awaited, {200, 150}, 0, "awaited", 5);
        for (size_t i = 0; i < texts.size(); ++i) {
            labels.Add(i % 3 == 0 ? Rank::Passed : Rank::Other, {x(random), y(random)}, 20,
                       texts[i].c_str(), 0);
        }
        const int spent = labels.Place(Measure, vertices);
        EXPECT_LE(spent, vertices);
        // Counted from the pieces themselves, so the budget check below does not rest on the
        // number Place returns.
        size_t glyphs = 0;
        std::vector<Box> placed;
        char more[16];
        for (const auto& piece : labels.Pieces()) {
            glyphs += std::strlen(
                piece.text != nullptr ? piece.text : MapViewLabels::MoreText(piece.more, more));
            const Box box = BoxOf(piece);
            EXPECT_GE(box.x0, kMin.x);
            EXPECT_GE(box.y0, kMin.y);
            EXPECT_LE(box.x1, kMax.x);
            EXPECT_LE(box.y1, kMax.y);
            for (const Box& other : placed) {
                ASSERT_FALSE(Overlap(box, other)) << vertices;
            }
            for (const Box& dot : dots) {
                ASSERT_FALSE(Overlap(box, dot)) << vertices;
            }
            placed.push_back(box);
        }
        EXPECT_LE(static_cast<int>(glyphs) * MapViewLabels::kVerticesPerGlyph, vertices);
        ASSERT_FALSE(labels.Pieces().empty());
        EXPECT_STREQ(labels.Pieces()[0].text, "awaited");
        EXPECT_GT(labels.LeftOut(), 0u);
    }
}

}  // namespace
