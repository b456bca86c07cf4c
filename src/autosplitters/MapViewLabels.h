//! The map view's labels, placed so that none covers another or a checkpoint's dot: labels of
//! one place are merged into one, and a label with no room left is left out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "autosplitters/MapViewTransform.h"

// Overlay thread only. Kept from frame to frame so that its lists are refilled in place. The
// texts given to Add are not copied: they must live until the frame's pieces are drawn.
class MapViewLabels {
  public:
    // The order labels are placed in: an earlier one gets the better place, and the vertices.
    enum class Rank : uint8_t { Awaited, Checkpoint, Reset, Other, Passed };
    static constexpr int kRanks = 5;
    // Labels whose anchors are at most this many pixels apart on both axes are one label.
    static constexpr float kMergeDistance = 10.0f;
    // A merged label shows this many texts, then "+N" for the rest.
    static constexpr size_t kShownPerLabel = 4;
    // Pixels between a label that goes beside what it names and its anchor.
    static constexpr float kBesideBox = 9.0f;
    static constexpr float kBesideCheckpoint = 8.0f;
    // Dear ImGui draws a glyph as one quad, and each text has a quad behind it.
    static constexpr int kVerticesPerGlyph = 4;
    static constexpr int kVerticesPerBackdrop = 4;

    // A text's size in pixels.
    using Measure = ViewPoint (*)(const char* text);

    // One text of a placed label, its top left corner at `at`, its size as measured; text is
    // null for the "+N" of the texts a merged label does not show.
    struct Piece {
        const char* text = nullptr;
        int more = 0;
        uint32_t colour = 0;
        ViewPoint at;
        ViewPoint size;
    };

    // Starts a frame on the canvas [min, max]; labels stay inside it.
    void Begin(ViewPoint min, ViewPoint max);
    // A round spot no label may cover (a checkpoint's dot).
    void Keep(ViewPoint at, float radius);
    // A label for the thing at anchor. room: how many pixels across the thing is; a label that
    // fits in it goes over its middle, else beside it. Checkpoints' labels go beside their dots
    // and merge only with each other.
    void Add(Rank rank, ViewPoint anchor, float room, const char* text, uint32_t colour);
    // Places the labels added, the best ranked first, until `vertices` are spent; returns the
    // vertices the placed labels take.
    int Place(Measure measure, int vertices);

    const std::vector<Piece>& Pieces() const { return pieces; }
    // Labels (merged ones counted once) that found no free place or no vertices.
    size_t LeftOut() const { return leftOut; }
    // "+N".
    static const char* MoreText(int more, char (&text)[16]);
    // The indices of items (anything with a `rank`), best ranked first and in their own order
    // within a rank.
    template <typename Item>
    static void OrderByRank(const std::vector<Item>& items, std::vector<uint32_t>& order) {
        std::array<uint32_t, kRanks> next{};
        for (const Item& item : items) {
            ++next[static_cast<size_t>(item.rank)];
        }
        for (uint32_t rank = 0, start = 0; rank < kRanks; ++rank) {
            start += std::exchange(next[rank], start);
        }
        order.resize(items.size());
        for (uint32_t i = 0; i < items.size(); ++i) {
            order[next[static_cast<size_t>(items[i].rank)]++] = i;
        }
    }

  private:
    struct Rect {
        float x0, y0, x1, y1;
    };
    struct Label {
        Rank rank;
        ViewPoint anchor;
        float room;
        const char* text;
        uint32_t colour;
        // The next text of the same merged label, or -1.
        int32_t next;
    };
    struct Group {
        Rank rank;
        ViewPoint anchor;
        float room;
        int32_t first;
        int32_t last;
        int32_t count;
        // The next group whose anchor lies in the same merge cell, or -1.
        int32_t nextInCell;
    };

    void Merge();
    bool Free(const Rect& rect) const;
    void Occupy(const Rect& rect);
    // The cells of the occupancy grid a rect covers.
    void CellsOf(const Rect& rect, int& cx0, int& cy0, int& cx1, int& cy1) const;
    int MergeCellOf(ViewPoint at) const;

    ViewPoint min;
    ViewPoint max;
    std::vector<Label> labels;
    // Indices into labels, best ranked first.
    std::vector<uint32_t> byRank;
    std::vector<Group> groups;
    // Merge grid: the first group whose anchor lies in each cell.
    int mergeColumns = 0;
    int mergeRows = 0;
    std::vector<int32_t> mergeHeads;
    // Occupancy grid: for each cell, a list (through occupiedNext) of indices into occupied.
    int columns = 0;
    int rows = 0;
    std::vector<Rect> occupied;
    std::vector<int32_t> cellHeads;
    std::vector<int32_t> entryRect;
    std::vector<int32_t> entryNext;
    std::vector<Piece> pieces;
    size_t leftOut = 0;
};
