//! The save slots as the text of savestates.txt: one line a slot, which a runner may read and
//! edit.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/SaveSlot.h"

namespace slotsfile {

constexpr int kSlots = 9;
// Slot N is slots[N - 1]; an empty entry is an empty slot.
using Slots = std::array<std::optional<SaveSlot>, kSlots>;

// A comment that says what a line holds, then the filled slots in order, e.g.
// slot 2 map sjr2 "Speed Jump Rings 2" saved "2025-03-01 10:04:59" segment 3
//     car X Y Z PITCH YAW ROLL VX VY VZ AX AY AZ BOOST ball X Y Z PITCH YAW ROLL VX VY VZ AX AY AZ
// on one line. Numbers are written so that they read back as the same floats.
std::string Text(const Slots& slots);

struct Problem {
    int line = 0;
    std::string message;
};

struct Parsed {
    Slots slots;
    // Each line that is no slot, with why; the slots of the other lines are kept.
    std::vector<Problem> problems;
};

// Blank lines and # comments are skipped. The words after "slot N" may come in any order;
// car and ball are required, map, saved and segment are not. A slot given twice keeps its
// first line.
Parsed Parse(std::string_view text);

}  // namespace slotsfile
