// The panel helpers against a real Dear ImGui frame.
#include "components/PanelHelpers.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

namespace {

// Runs the panel helpers inside a real ImGui frame and reads their effect from the cursor, the
// style and the context's internal stacks. SetUp leaves a frame and a window open, so each test
// body stands where a panel's drawing code would. TearDown closes them in the reverse order and
// then destroys the context.
class PanelHelpersTest : public ::testing::Test {
  protected:
    void SetUp() override {
        context = ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        // Called for its side effect: it builds the font atlas, which NewFrame needs and no
        // renderer backend builds here. The pixels themselves go unused.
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

    // Read before the push, because disabling changes the style in place: from ImGui's default
    // alpha of 1.0 the check expects 0.5.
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
    // ImGui adds the item spacing after every item, so with the default spacing of 4 a gap of 7
    // moves the cursor by 11.
    const float spacing = ImGui::GetStyle().ItemSpacing.y;
    EXPECT_FLOAT_EQ(ImGui::GetCursorPosY() - before, 7.0f + spacing);
}

TEST_F(PanelHelpersTest, AButtonGrowsToItsLabelOnlyWhereItsSizeIsTooSmall) {
    const ImVec2 padding = ImGui::GetStyle().FramePadding;
    const ImVec2 label = ImGui::CalcTextSize("Skip Split");
    struct Case {
        ImVec2 given;
        ImVec2 expected;
    };
    // The first size is too small both ways and grows to the label plus padding on both sides; the
    // second already has room and stays.
    const Case cases[] = {
        {ImVec2(20, 5), ImVec2(label.x + 2 * padding.x, label.y + 2 * padding.y)},
        {ImVec2(400, 30), ImVec2(400, 30)},
        // 0 and less keep their meaning: fit the label, or reach the right edge.
        {ImVec2(0, 0), ImVec2(0, 0)},
        {ImVec2(-1, 30), ImVec2(-1, 30)},
    };
    for (const auto& [given, expected] : cases) {
        const ImVec2 size = ButtonSize("Skip Split", given);
        EXPECT_FLOAT_EQ(size.x, expected.x) << given.x;
        EXPECT_FLOAT_EQ(size.y, expected.y) << given.y;
    }
}

}  // namespace
