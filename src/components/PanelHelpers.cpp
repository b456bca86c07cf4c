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
