/*
 * Thin wrappers over Dear ImGui that keep spacing, the disabled look and button sizes alike across
 * panels. The disabling calls push onto ImGui's item-flag and style stacks, so each begin needs
 * its end in the same window.
 */
#include "PanelHelpers.h"

#include <imgui.h>
#include <imgui_internal.h>

namespace {

constexpr float kGap = 7.0f;

}  // namespace

void SectionSeparator() {
    ImGui::Dummy(ImVec2(0.0f, kGap));
    ImGui::Separator();
    ImGui::Dummy(ImVec2(0.0f, kGap));
}

void VerticalGap() {
    ImGui::Dummy(ImVec2(0.0f, kGap));
}

void BeginDisabled() {
    ImGui::PushItemFlag(ImGuiItemFlags_Disabled, true);
    // The current alpha is halved, not set to 0.5, so a disabled block inside another is drawn at
    // a quarter.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * 0.5f);
}

void BeginDisabled(bool condition) {
    if (condition) {
        BeginDisabled();
    }
}

void EndDisabled() {
    ImGui::PopItemFlag();
    ImGui::PopStyleVar();
}

void EndDisabled(bool condition) {
    if (condition) {
        EndDisabled();
    }
}

ImVec2 ButtonSize(const char* label, ImVec2 given) {
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 text = ImGui::CalcTextSize(label, nullptr, true);
    // With 20 pixels of text and a padding of 4, 28 are needed: 25 grows to 28, 40 stays and 0
    // passes through.
    const auto grown = [](float size, float needed) {
        return size > 0.0f && size < needed ? needed : size;
    };
    return ImVec2(grown(given.x, text.x + 2 * padding.x), grown(given.y, text.y + 2 * padding.y));
}

void WrappedColoredText(const ImVec4& colour, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%s", text);
    ImGui::PopStyleColor();
}
