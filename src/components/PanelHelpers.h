//! Small drawing helpers that every component panel uses.
#pragma once

#include <imgui.h>

// A 7-pixel gap, a separator line, a 7-pixel gap.
void SectionSeparator();
// A 7-pixel gap.
void VerticalGap();
// The widgets until the matching EndDisabled are inert and drawn at half alpha. Always pass
// the same condition to the matching EndDisabled.
void BeginDisabled();
void BeginDisabled(bool condition);
void EndDisabled();
void EndDisabled(bool condition);
// The given size of a button, grown where it is too small for its label in the font in use
// (a size of 0 or less keeps Dear ImGui's own meaning).
ImVec2 ButtonSize(const char* label, ImVec2 given);
// Text that wraps at the window's edge, in a colour.
void WrappedColoredText(const ImVec4& colour, const char* text);
