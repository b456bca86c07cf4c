/*
 * Draws editable fields for the location, velocity and rotation of a car or a ball and reports
 * when one was committed. Both public editors go through RenderStateEditor, which takes the car's
 * boost field as a callable; the ball passes one that draws nothing. The field helpers work on a
 * copy and write it back on Enter, so half-typed numbers never reach the record.
 */
#include "StateEditors.h"

#include <imgui.h>

#include <cstdio>

#include "components/PanelHelpers.h"

namespace {

constexpr float kMaxCarSpeed = 2300.0f;
constexpr ImGuiInputTextFlags kCommitOnEnter = ImGuiInputTextFlags_EnterReturnsTrue;

bool EditVector(const char* label, Vector& value) {
    float fields[3] = {value.X, value.Y, value.Z};
    if (!ImGui::InputFloat3(label, fields, "%.2f", kCommitOnEnter)) {
        return false;
    }
    value = {fields[0], fields[1], fields[2]};
    return true;
}

bool EditRotator(Rotator& value) {
    int fields[3] = {value.Pitch, value.Yaw, value.Roll};
    if (!ImGui::InputInt3("rotation (pitch,yaw,roll)", fields, kCommitOnEnter)) {
        return false;
    }
    value = {fields[0], fields[1], fields[2]};
    return true;
}

void SpeedBar(const Vector& velocity) {
    const float speed = velocity.magnitude();
    char text[48];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(speed));
    // The fill stops at full but the text shows the real speed: 2500 gives a full bar labelled
    // 2500.000000.
    ImGui::ProgressBar(SpeedBarFraction(speed), ImVec2(ImGui::CalcItemWidth(), 0.0f), text);
    ImGui::SameLine(0.0f, ImGui::GetStyle().ItemInnerSpacing.x);
    ImGui::Text("speed");
}

// The fields every actor has; the boost field of a car goes between rotation and speed.
template <typename ExtraFields>
bool RenderStateEditor(const char* title, ActorState& state, ExtraFields extra) {
    bool committed = false;
    // Car and ball use the same field labels, which would share their IDs without this scope.
    ImGui::PushID(&state);
    if (ImGui::TreeNodeEx(title, ImGuiTreeNodeFlags_DefaultOpen)) {
        // Joined with |= and not ||, which would skip drawing the remaining fields in the frame
        // where an earlier one is committed.
        committed |= EditVector("position (x,y,z)", state.location);
        committed |= EditVector("velocity (x,y,z)", state.velocity);
        committed |= EditRotator(state.rotation);
        committed |= extra();
        SpeedBar(state.velocity);
        ImGui::TreePop();
    }
    SectionSeparator();
    ImGui::PopID();
    return committed;
}

}  // namespace

float SpeedBarFraction(float speed) {
    // 1150 fills half the bar.
    return speed >= kMaxCarSpeed ? 1.0f : speed / kMaxCarSpeed;
}

bool RenderCarStateEditor(CarState& state) {
    return RenderStateEditor("Car State (click any value to edit)", state, [&state] {
        // Shown as a percentage: 100 is a full tank.
        float percent = state.boost * 100.0f;
        if (!ImGui::InputFloat("boost", &percent, 0.0f, 0.0f, "%.3f", kCommitOnEnter)) {
            return false;
        }
        // Typing 50 stores 0.5.
        state.boost = percent / 100.0f;
        return true;
    });
}

bool RenderBallStateEditor(ActorState& state) {
    return RenderStateEditor("Ball State (click any value to edit)", state, [] { return false; });
}
