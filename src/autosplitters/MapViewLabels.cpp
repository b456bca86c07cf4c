/*
 * Collects a frame's labels and turns them into texts with positions that do not overlap. Begin
 * comes first, as it sizes the grids; Keep and Add follow, and Place then merges, measures and
 * positions, leaving its result in Pieces. One grid finds a group near an anchor to merge with,
 * the other the rectangles already taken near a new one. Their lists are linked by indices into
 * vectors and end at -1, so a vector may grow without breaking a link.
 */
#include "MapViewLabels.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

namespace {

// Pixels of a cell of the grid that finds the placed labels a new one could meet.
constexpr float kCell = 32.0f;
// Grids are kept to this many cells a side, however large the canvas.
constexpr int kMaxCells = 512;
// Pixels kept clear between two labels.
constexpr float kGap = 2.0f;

// At least 1, so a grid has a cell even for an empty or non-finite canvas. A side of 1000 pixels
// gives 32 cells of 32 pixels, or 100 of 10.
int CellCount(float extent, float cell) {
    if (!std::isfinite(extent) || extent <= 0.0f) {
        return 1;
    }
    return std::clamp(static_cast<int>(std::ceil(extent / cell)), 1, kMaxCells);
}

// Positions outside the grid go to its edge cells, so past the cap of kMaxCells the last cell
// simply holds everything further out. The index is therefore valid for any offset.
int CellIndex(float offset, float cell, int count) {
    if (!std::isfinite(offset)) {
        return 0;
    }
    return std::clamp(static_cast<int>(std::floor(offset / cell)), 0, count - 1);
}

}  // namespace

const char* MapViewLabels::MoreText(int more, char (&text)[16]) {
    // to_chars writes no terminator, so a byte is held back for it. That leaves 14 characters for
    // the number, and a 32-bit int needs at most 11.
    text[0] = '+';
    *std::to_chars(text + 1, text + sizeof text - 1, more).ptr = '\0';
    return text;
}

void MapViewLabels::Begin(ViewPoint canvasMin, ViewPoint canvasMax) {
    min = canvasMin;
    max = canvasMax;
    labels.clear();
    groups.clear();
    occupied.clear();
    entryRect.clear();
    entryNext.clear();
    pieces.clear();
    leftOut = 0;
    columns = CellCount(max.x - min.x, kCell);
    rows = CellCount(max.y - min.y, kCell);
    // Must be ready before Keep, which already enters rectangles; the heads of the merge grid can
    // wait until Merge.
    cellHeads.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), -1);
    mergeColumns = CellCount(max.x - min.x, kMergeDistance);
    mergeRows = CellCount(max.y - min.y, kMergeDistance);
}

// Takes the square around the spot, without asking Free: kept spots may overlap each other, and
// only labels have to give way.
void MapViewLabels::Keep(ViewPoint at, float radius) {
    Occupy({at.x - radius, at.y - radius, at.x + radius, at.y + radius});
}

void MapViewLabels::Add(Rank rank, ViewPoint anchor, float room, const char* text,
                        uint32_t colour) {
    // An empty text would still count as a member of its group and be charged for a backdrop.
    if (text == nullptr || *text == '\0') {
        return;
    }
    labels.push_back({rank, anchor, room, text, colour, -1});
}

int MapViewLabels::MergeCellOf(ViewPoint at) const {
    return CellIndex(at.y - min.y, kMergeDistance, mergeRows) * mergeColumns +
           CellIndex(at.x - min.x, kMergeDistance, mergeColumns);
}

// Best ranked first, so that a merged label's first text, place and colour are its best's.
void MapViewLabels::Merge() {
    mergeHeads.assign(static_cast<size_t>(mergeColumns) * static_cast<size_t>(mergeRows), -1);
    OrderByRank(labels, byRank);
    for (const uint32_t i : byRank) {
        Label& label = labels[i];
        const bool checkpoint = label.rank == Rank::Checkpoint;
        const int cell = MergeCellOf(label.anchor);
        const int cx = cell % mergeColumns;
        const int cy = cell / mergeColumns;
        int32_t found = -1;
        // Cells are as wide as kMergeDistance, so a group close enough lies in the anchor's own
        // cell or one of its neighbours. The first match is taken, not the nearest.
        for (int y = std::max(cy - 1, 0); found < 0 && y <= std::min(cy + 1, mergeRows - 1); ++y) {
            for (int x = std::max(cx - 1, 0); found < 0 && x <= std::min(cx + 1, mergeColumns - 1);
                 ++x) {
                for (int32_t g = mergeHeads[y * mergeColumns + x]; g >= 0;
                     g = groups[g].nextInCell) {
                    const Group& group = groups[g];
                    // Distances are measured to the group's first anchor, which never moves, so a
                    // row of labels cannot chain together: with equal ranks at x = 0, 8 and 16,
                    // the second joins the first and the third starts a group.
                    if ((group.rank == Rank::Checkpoint) == checkpoint &&
                        std::fabs(group.anchor.x - label.anchor.x) <= kMergeDistance &&
                        std::fabs(group.anchor.y - label.anchor.y) <= kMergeDistance) {
                        found = g;
                        break;
                    }
                }
            }
        }
        const auto index = static_cast<int32_t>(i);
        if (found >= 0) {
            Group& group = groups[found];
            // The old last member is linked before last moves on, which keeps the members in rank
            // order.
            labels[group.last].next = index;
            group.last = index;
            ++group.count;
            continue;
        }
        // The new group becomes the head of its cell's list, pointing to the former head.
        groups.push_back({label.rank, label.anchor, label.room, index, index, 1, mergeHeads[cell]});
        mergeHeads[cell] = static_cast<int32_t>(groups.size() - 1);
    }
}

// Both ends are inclusive, so even a rect of no size covers one cell.
void MapViewLabels::CellsOf(const Rect& rect, int& cx0, int& cy0, int& cx1, int& cy1) const {
    cx0 = CellIndex(rect.x0 - min.x, kCell, columns);
    cx1 = CellIndex(rect.x1 - min.x, kCell, columns);
    cy0 = CellIndex(rect.y0 - min.y, kCell, rows);
    cy1 = CellIndex(rect.y1 - min.y, kCell, rows);
}

bool MapViewLabels::Free(const Rect& rect) const {
    // A label that would stick out of the canvas is refused, not shifted, and Place tries its next
    // position.
    if (rect.x0 < min.x || rect.y0 < min.y || rect.x1 > max.x || rect.y1 > max.y) {
        return false;
    }
    int cx0, cy0, cx1, cy1;
    CellsOf(rect, cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y) {
        for (int x = cx0; x <= cx1; ++x) {
            for (int32_t e = cellHeads[y * columns + x]; e >= 0; e = entryNext[e]) {
                const Rect& other = occupied[entryRect[e]];
                if (rect.x0 < other.x1 + kGap && other.x0 < rect.x1 + kGap &&
                    rect.y0 < other.y1 + kGap && other.y0 < rect.y1 + kGap) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Adds one entry for each cell covered, all naming the same rect: from x = 20 to 120 in a single
// row that is cells 0 to 3, so four entries. entryRect and entryNext must grow together, as one
// index serves both.
void MapViewLabels::Occupy(const Rect& rect) {
    const auto index = static_cast<int32_t>(occupied.size());
    occupied.push_back(rect);
    int cx0, cy0, cx1, cy1;
    CellsOf(rect, cx0, cy0, cx1, cy1);
    for (int y = cy0; y <= cy1; ++y) {
        for (int x = cx0; x <= cx1; ++x) {
            int32_t& head = cellHeads[y * columns + x];
            entryRect.push_back(index);
            entryNext.push_back(head);
            head = static_cast<int32_t>(entryRect.size() - 1);
        }
    }
}

int MapViewLabels::Place(Measure measure, int vertices) {
    Merge();
    const float space = measure(" ").x;
    int spent = 0;
    // Merge creates the groups in rank order, so this loop gives the better ranked first pick of
    // both space and vertices.
    for (const Group& group : groups) {
        // What the label shows: every text, or the first few and "+N".
        const size_t shown = group.count > static_cast<int32_t>(kShownPerLabel)
                                 ? kShownPerLabel - 1
                                 : static_cast<size_t>(group.count);
        // A group of 4 shows all its texts and more is 0; a group of 5 shows 3 and "+2", the count
        // taking the fourth slot.
        const int more = group.count - static_cast<int>(shown);
        std::array<ViewPoint, kShownPerLabel> sizes{};
        ViewPoint moreSize;
        char moreText[16] = "";
        float width = 0.0f;
        float height = 0.0f;
        size_t glyphs = 0;
        int32_t member = group.first;
        for (size_t i = 0; i < shown; ++i, member = labels[member].next) {
            sizes[i] = measure(labels[member].text);
            width += (i > 0 ? space : 0.0f) + sizes[i].x;
            height = std::max(height, sizes[i].y);
            // Counts bytes, so a character of several bytes is charged as several glyphs and the
            // cost errs on the high side.
            glyphs += std::strlen(labels[member].text);
        }
        if (more > 0) {
            moreSize = measure(MoreText(more, moreText));
            width += space + moreSize.x;
            height = std::max(height, moreSize.y);
            glyphs += std::strlen(moreText);
        }
        // A lone label "12" costs 2 * 4 + 4 = 12.
        const int cost = static_cast<int>(glyphs) * kVerticesPerGlyph +
                         static_cast<int>(shown + (more > 0 ? 1 : 0)) * kVerticesPerBackdrop;
        if (spent + cost > vertices) {
            ++leftOut;
            // Goes on to the next group, since a shorter label may still fit in what is left.
            continue;
        }

        const ViewPoint a = group.anchor;
        // Room for the most a group can get: the middle and six places around it.
        std::array<ViewPoint, 7> places{};
        size_t count = 0;
        if (group.rank == Rank::Checkpoint) {
            constexpr float b = kBesideCheckpoint;
            // In order of preference: right, left, above, below.
            places[count++] = {a.x + b, a.y - height * 0.5f};
            places[count++] = {a.x - b - width, a.y - height * 0.5f};
            places[count++] = {a.x - width * 0.5f, a.y - b - height};
            places[count++] = {a.x - width * 0.5f, a.y + b};
        } else {
            constexpr float b = kBesideBox;
            // Only a box with enough room may have its label over its middle; otherwise the label
            // would hide it.
            if (group.room > std::max(width, height) + 4.0f) {
                places[count++] = {a.x - width * 0.5f, a.y - height * 0.5f};
            }
            places[count++] = {a.x + b, a.y - height - 2.0f};
            places[count++] = {a.x + b, a.y + 2.0f};
            places[count++] = {a.x - b - width, a.y - height - 2.0f};
            places[count++] = {a.x - b - width, a.y + 2.0f};
            places[count++] = {a.x - width * 0.5f, a.y - b - height};
            places[count++] = {a.x - width * 0.5f, a.y + b};
        }
        bool placed = false;
        Rect rect{};
        for (size_t i = 0; i < count && !placed; ++i) {
            rect = {places[i].x, places[i].y, places[i].x + width, places[i].y + height};
            // The first free place wins, and rect then holds it for the lines below.
            placed = Free(rect);
        }
        if (!placed) {
            ++leftOut;
            continue;
        }
        Occupy(rect);
        // Charged only once placed, so a label without room leaves its vertices to later ones.
        spent += cost;
        float x = rect.x0;
        member = group.first;
        for (size_t i = 0; i < shown; ++i, member = labels[member].next) {
            // Walks the same members with the same spacing as the measuring loop, so the pieces
            // fill exactly the width that was tested and occupied.
            pieces.push_back(
                {labels[member].text, 0, labels[member].colour, {x, rect.y0}, sizes[i]});
            x += sizes[i].x + space;
        }
        if (more > 0) {
            // The null text tells the reader of Pieces to build the "+N" from more.
            pieces.push_back({nullptr, more, labels[group.first].colour, {x, rect.y0}, moreSize});
        }
    }
    return spent;
}
