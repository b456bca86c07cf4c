//! Small drawing helpers that every component panel uses.
#pragma once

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
