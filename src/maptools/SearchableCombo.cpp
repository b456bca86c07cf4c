// Dear ImGui's vector operators are opt-in.
#define IMGUI_DEFINE_MATH_OPERATORS
#include "SearchableCombo.h"

#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr int kFilterBufferSize = 64;
constexpr int kDefaultPopupItems = 8;

float PopupHeightForItems(int items) {
    const ImGuiContext& g = *GImGui;
    return (g.FontSize + g.Style.ItemSpacing.y) * static_cast<float>(items) -
           g.Style.ItemSpacing.y + g.Style.WindowPadding.y * 2.0f;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A row that shows its text as written: a Selectable would hide what follows a "##" of its
// label. The row's ID is its text after "##", which hides it from the Selectable; the text is
// drawn over the row as an item of its own, so that the list grows to fit it. The chosen row
// takes the keyboard's focus when the list opens.
bool TextSelectable(const std::string& text, bool selected) {
    const float x = ImGui::GetCursorPosX();
    const bool pressed = ImGui::Selectable(("##" + text).c_str(), selected);
    if (selected) {
        ImGui::SetItemDefaultFocus();
    }
    ImGui::SameLine(x);
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    return pressed;
}

}  // namespace

bool MatchesFilter(const std::string& item, const std::string& filter) {
    return filter.empty() || Lower(item).find(Lower(filter)) != std::string::npos;
}

bool BeginSearchableCombo(const char* label, const char* preview, char* buffer, int bufferSize,
                          const char* hint, ImGuiComboFlags flags, bool* submitted) {
    ImGuiContext& g = *GImGui;
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    if (window->SkipItems) {
        return false;
    }
    const ImGuiStyle& style = g.Style;
    const ImGuiID id = window->GetID(label);
    const float arrowSize =
        (flags & ImGuiComboFlags_NoArrowButton) ? 0.0f : ImGui::GetFrameHeight();
    const ImVec2 labelSize = ImGui::CalcTextSize(label, nullptr, true);
    const float width = ImGui::CalcItemWidth();
    const ImRect frame(
        window->DC.CursorPos,
        window->DC.CursorPos + ImVec2(width, labelSize.y + style.FramePadding.y * 2.0f));
    const ImRect total(
        frame.Min,
        frame.Max +
            ImVec2(labelSize.x > 0.0f ? style.ItemInnerSpacing.x + labelSize.x : 0.0f, 0.0f));
    ImGui::ItemSize(total, style.FramePadding.y);
    if (!ImGui::ItemAdd(total, id, &frame)) {
        return false;
    }
    bool hovered = false;
    bool held = false;
    // Opens on the press, so the same click can land in the search field drawn over the frame.
    const bool pressed =
        ImGui::ButtonBehavior(frame, id, &hovered, &held, ImGuiButtonFlags_PressedOnClick);
    bool open = ImGui::IsPopupOpen(id, ImGuiPopupFlags_None);
    const bool opening = (pressed || g.NavActivateId == id) && !open;
    if (opening) {
        ImGui::OpenPopupEx(id, ImGuiPopupFlags_None);
        open = true;
        ImGui::ClearActiveID();
        ImGui::SetItemAllowOverlap();
    }

    const float valueRight = ImMax(frame.Min.x, frame.Max.x - arrowSize);
    const ImU32 textColour = ImGui::GetColorU32(ImGuiCol_Text);
    if (!open) {
        window->DrawList->AddRectFilled(
            frame.Min, ImVec2(valueRight, frame.Max.y),
            ImGui::GetColorU32(hovered ? ImGuiCol_FrameBgHovered : ImGuiCol_FrameBg),
            style.FrameRounding, ImDrawFlags_RoundCornersLeft);
    }
    if (arrowSize > 0.0f) {
        window->DrawList->AddRectFilled(
            ImVec2(valueRight, frame.Min.y), frame.Max,
            ImGui::GetColorU32((open || hovered) ? ImGuiCol_ButtonHovered : ImGuiCol_Button),
            style.FrameRounding,
            width <= arrowSize ? ImDrawFlags_RoundCornersAll : ImDrawFlags_RoundCornersRight);
        if (valueRight + arrowSize - style.FramePadding.x <= frame.Max.x) {
            ImGui::RenderArrow(
                window->DrawList,
                ImVec2(valueRight + style.FramePadding.y, frame.Min.y + style.FramePadding.y),
                textColour, ImGuiDir_Down, 1.0f);
        }
    }
    ImGui::RenderFrameBorder(frame.Min, frame.Max, style.FrameRounding);
    if (labelSize.x > 0.0f) {
        ImGui::RenderText(
            ImVec2(frame.Max.x + style.ItemInnerSpacing.x, frame.Min.y + style.FramePadding.y),
            label);
    }
    if (!open) {
        if (preview != nullptr) {
            // The preview is shown as written: it is an item's text, not a label.
            ImGui::PushClipRect(frame.Min, ImVec2(valueRight, frame.Max.y), true);
            ImGui::RenderText(frame.Min + style.FramePadding, preview, nullptr, false);
            ImGui::PopClipRect();
        }
        return false;
    }

    // The search field lies over the frame; the layout stays as the combo item left it.
    const ImVec2 cursor = window->DC.CursorPos;
    const ImVec2 previousLine = window->DC.CursorPosPrevLine;
    const ImVec2 previousLineSize = window->DC.PrevLineSize;
    const float previousBaseline = window->DC.PrevLineTextBaseOffset;
    ImGui::SetCursorScreenPos(frame.Min);
    ImGui::SetNextItemWidth(valueRight - frame.Min.x);
    const ImGuiID fieldId = window->GetID("##SearchableComboInput");
    if (opening) {
        // Dear ImGui keeps the last edited field's text after it loses the focus; a new
        // opening must not filter by the previous search.
        if (ImGuiInputTextState* previous = ImGui::GetInputTextState(fieldId)) {
            previous->ID = 0;
        }
        buffer[0] = '\0';
    }
    const bool typing = g.ActiveId == fieldId;
    if (submitted != nullptr) {
        *submitted =
            typing && (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter), false) ||
                       ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_KeyPadEnter), false));
    }
    // Escape leaves the search and the list together, as it leaves Dear ImGui's own combo.
    const bool cancelled =
        typing && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape), false);
    // The field takes the keyboard in the opening frame, however the list was opened: once
    // the list is drawn, focusing a field of this window would close it.
    const ImGuiID requestedInput = g.NavActivateInputId;
    const ImGuiActivateFlags requestedFlags = g.NavActivateFlags;
    if (opening) {
        g.NavActivateInputId = fieldId;
        g.NavActivateFlags = ImGuiActivateFlags_PreferInput;
    }
    ImGui::InputTextWithHint("##SearchableComboInput", hint, buffer,
                             static_cast<size_t>(bufferSize), ImGuiInputTextFlags_NoUndoRedo);
    g.NavActivateInputId = requestedInput;
    g.NavActivateFlags = requestedFlags;
    // The list takes the window focus; the field keeps the keyboard.
    if (g.ActiveId == fieldId) {
        g.ActiveIdNoClearOnFocusLoss = true;
    }
    // While the field is active its text lives in its editing state; hand it over every frame.
    if (const ImGuiInputTextState* state = ImGui::GetInputTextState(fieldId)) {
        ImStrncpy(buffer, state->TextA.Data != nullptr ? state->TextA.Data : "",
                  static_cast<size_t>(bufferSize));
    }
    window->DC.CursorPos = cursor;
    window->DC.CursorPosPrevLine = previousLine;
    window->DC.PrevLineSize = previousLineSize;
    window->DC.PrevLineTextBaseOffset = previousBaseline;

    if (g.NextWindowData.Flags & ImGuiNextWindowDataFlags_HasSizeConstraint) {
        g.NextWindowData.SizeConstraintRect.Min.x =
            ImMax(g.NextWindowData.SizeConstraintRect.Min.x, width);
    } else {
        ImGui::SetNextWindowSizeConstraints(
            ImVec2(width, 0.0f), ImVec2(FLT_MAX, PopupHeightForItems(kDefaultPopupItems)));
    }
    char name[16];
    ImFormatString(name, IM_ARRAYSIZE(name), "##Combo_%02d", g.BeginPopupStack.Size);
    // As Dear ImGui's own combo: below the frame, above it where the list would leave the
    // screen. The list's size is known from the frame it was first drawn in.
    ImVec2 position = frame.GetBL();
    if (ImGuiWindow* popup = ImGui::FindWindowByName(name); popup != nullptr && popup->WasActive) {
        popup->AutoPosLastDirection = ImGuiDir_Down;
        position = ImGui::FindBestWindowPosForPopupEx(
            frame.GetBL(), ImGui::CalcWindowNextAutoFitSize(popup), &popup->AutoPosLastDirection,
            ImGui::GetPopupAllowedExtentRect(popup), frame, ImGuiPopupPositionPolicy_ComboBox);
    }
    ImGui::SetNextWindowPos(position);
    constexpr ImGuiWindowFlags kPopupFlags =
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_Popup | ImGuiWindowFlags_NoTitleBar |
        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding,
                        ImVec2(style.FramePadding.x, style.WindowPadding.y));
    const bool shown = ImGui::Begin(name, nullptr, kPopupFlags);
    ImGui::PopStyleVar();
    if (!shown) {
        ImGui::EndPopup();
        return false;
    }
    if (cancelled) {
        ImGui::CloseCurrentPopup();
    }
    return true;
}

bool SearchableCombo(const char* label, int* current, const std::vector<std::string>& items,
                     const char* previewWhenInvalid, const char* hint, int popupMaxHeightInItems,
                     const std::vector<std::string>& keys) {
    ImGuiContext& g = *GImGui;
    const int count = static_cast<int>(items.size());
    if (*current >= count) {
        *current = 0;
    }
    const bool valid = *current >= 0 && *current < count;
    const char* preview = valid ? items[*current].c_str() : previewWhenInvalid;
    if (popupMaxHeightInItems != -1 &&
        !(g.NextWindowData.Flags & ImGuiNextWindowDataFlags_HasSizeConstraint)) {
        ImGui::SetNextWindowSizeConstraints(
            ImVec2(0, 0), ImVec2(FLT_MAX, PopupHeightForItems(popupMaxHeightInItems)));
    }
    char filter[kFilterBufferSize];
    std::memset(filter, 0, sizeof filter);
    bool submitted = false;
    if (!BeginSearchableCombo(label, preview, filter, kFilterBufferSize, hint, 0, &submitted)) {
        return false;
    }
    const auto shown = [&](int h) {
        return MatchesFilter(items[h], filter) ||
               (h < static_cast<int>(keys.size()) && MatchesFilter(keys[h], filter));
    };
    bool changed = false;
    int shownCount = 0;
    int onlyShown = -1;
    for (int h = 0; h < count; ++h) {
        if (!shown(h)) {
            continue;
        }
        ++shownCount;
        onlyShown = h;
        ImGui::PushID(h);
        const bool selected = h == *current;
        if (TextSelectable(items[h], selected)) {
            *current = h;
            changed = true;
        }
        ImGui::PopID();
    }
    if (shownCount == 0) {
        ImGui::Selectable("No maps found", false, ImGuiSelectableFlags_Disabled);
    }
    if (submitted && shownCount == 1 && !changed) {
        *current = onlyShown;
        changed = true;
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
    return changed;
}
