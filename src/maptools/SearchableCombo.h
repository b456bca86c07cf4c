//! A combo box whose frame becomes a search field while its list is open.
#pragma once

#include <imgui.h>

#include <string>
#include <vector>

// Like ImGui::BeginCombo, but while the list is open (and on the click that opens it) the
// frame is a text field editing buffer with hint. Every opening starts with an empty,
// focused field; the list opens below the frame, or above it where there is no room below.
// Returns true while the list is open; then draw the rows and call ImGui::EndPopup().
// submitted, when given, tells whether Enter was pressed in the field this frame.
bool BeginSearchableCombo(const char* label, const char* preview, char* buffer, int bufferSize,
                          const char* hint, ImGuiComboFlags flags, bool* submitted = nullptr);

// A list of items filtered by what is typed: an item shows when its text or its entry in keys
// (when there is one) contains the filter without regard to case. Items and the preview are
// shown as written ("##" in them is text); each row's ID is "##" followed by its item, under
// the row's index. Sets current and returns
// true when an item was picked this frame, also the current one again; Enter picks the only
// item shown. With popupMaxHeightInItems -1 the list shows up to 8 rows and scrolls.
bool SearchableCombo(const char* label, int* current, const std::vector<std::string>& items,
                     const char* previewWhenInvalid, const char* hint, int popupMaxHeightInItems,
                     const std::vector<std::string>& keys = {});

// Whether item contains filter, comparing letters A to Z without case; an empty filter matches.
bool MatchesFilter(const std::string& item, const std::string& filter);
