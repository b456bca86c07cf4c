// The panel helpers against a real Dear ImGui frame.
#include "components/PanelHelpers.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

class PanelHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        ImGui::NewFrame();
        ImGui::Begin("Panel");
    }
    void TearDown() override {
        ImGui::End();
        ImGui::Render();
        ImGui::DestroyContext(context);
    }

    int itemFlags() const { return context->ItemFlagsStack.Size; }
    int styleVars() const { return context->StyleVarStack.Size; }

    ImGuiContext* context = nullptr;
};

TEST_F(PanelHelpersTest, ConditionalDisableTouchesTheStacksOnlyWhenTheConditionHolds) {
    const int flags = itemFlags();
    const int vars = styleVars();
    BeginDisabled(false);
    EXPECT_EQ(itemFlags(), flags);
    EXPECT_EQ(styleVars(), vars);
    EndDisabled(false);
    EXPECT_EQ(itemFlags(), flags);
    EXPECT_EQ(styleVars(), vars);

    const float alpha = ImGui::GetStyle().Alpha;
    BeginDisabled(true);
    EXPECT_EQ(itemFlags(), flags + 1);
    EXPECT_EQ(styleVars(), vars + 1);
    EXPECT_TRUE(context->CurrentItemFlags & ImGuiItemFlags_Disabled);
    EXPECT_FLOAT_EQ(ImGui::GetStyle().Alpha, alpha * 0.5f);
    EndDisabled(true);
    EXPECT_EQ(itemFlags(), flags);
    EXPECT_EQ(styleVars(), vars);
    EXPECT_FALSE(context->CurrentItemFlags & ImGuiItemFlags_Disabled);
}

TEST_F(PanelHelpersTest, GapsAreSevenPixelsTall) {
    const float before = ImGui::GetCursorPosY();
    VerticalGap();
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    EXPECT_FLOAT_EQ(ImGui::GetCursorPosY() - before, 7.0f + spacing);
}

}  // namespace
