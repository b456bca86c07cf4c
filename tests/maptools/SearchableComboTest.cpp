// The map chooser's list, driven with the mouse and the keyboard over real frames.
#include "maptools/SearchableCombo.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "OverlayInput.h"
#include "PluginInHost.h"
#include "components/PluginComponentBase.h"

namespace {

// Titles and keys run in parallel: index 2 is "Speed Jump Rings 2" in one and "sjr2" in the other.
// The chosen index counts in this order, whatever the filter hides.
const std::vector<std::string> kTitles = {"Orvel's Rings", "Orvel's Neon Rings",
                                          "Speed Jump Rings 2", "Minigolf"};
const std::vector<std::string> kKeys = {"rings", "neonrings", "sjr2", "minigolf"};

class ChooserPanel : public PluginComponentBase {
  public:
    using PluginComponentBase::PluginComponentBase;

    void Render() override {
        // Applied on each frame while set, so a position given by a test takes effect with the
        // next frame drawn.
        if (windowPosition) {
            ImGui::SetWindowPos(*windowPosition);
        }
        if (SearchableCombo("##map", &chosen, kTitles, "", "", -1, kKeys)) {
            ++picks;
        }
        // Dear ImGui reports the rectangle of the last item submitted, so this has to follow the
        // combo with no other item between them.
        frame = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    }

    std::optional<ImVec2> windowPosition;
    int chosen = 0;
    int picks = 0;
    ImRect frame;
};

class SearchableComboTest : public testing_support::PluginInHost {
  protected:
    void SetUp() override {
        PluginInHost::SetUp();
        plugin->onUnload();
        auto owned = std::make_unique<ChooserPanel>(plugin.get());
        // The plain pointer is taken before ownership moves into the plugin's components, which
        // keep the panel alive for the test.
        panel = owned.get();
        plugin->components.emplace_back("Chooser", std::move(owned));
        // A host that lets the keyboard reach the window's items, and Escape close a list.
        input.io().ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
        run("togglemenu splitwright");
        // Frames have to be drawn before a test starts, because clickArrow aims by the rectangle
        // that Render records.
        for (int i = 0; i < 3; ++i) {
            input.frame();
        }
    }

    // The list window while it is open.
    ImGuiWindow* list() {
        // Dear ImGui gives a first-level combo popup this name and keeps the window after it
        // closes, so finding it is not enough: Active tells whether it is open.
        ImGuiWindow* popup = input.window("##Combo_00");
        return popup != nullptr && popup->Active ? popup : nullptr;
    }

    // Rows the list drew in the last frame, from the height its contents took.
    int rowsShown() {
        ImGuiWindow* popup = list();
        if (popup == nullptr) {
            return 0;
        }
        // n rows take n font heights and n - 1 gaps, so one gap is added before dividing. With a
        // font of 13 and a gap of 4, four rows are 64 high, and (64 + 4) / 17 is 4.
        const ImGuiStyle& style = ImGui::GetStyle();
        const float height = popup->DC.CursorMaxPos.y - popup->DC.CursorStartPos.y;
        return static_cast<int>(std::lround((height + style.ItemSpacing.y) /
                                            (ImGui::GetFontSize() + style.ItemSpacing.y)));
    }

    void clickArrow() {
        const ImVec2 arrow(panel->frame.Max.x - 4, panel->frame.GetCenter().y);
        input.moveMouse(arrow);
        input.click(arrow);
        input.frame();  // the list sizes itself in the frame after it opens
    }

    testing_support::OverlayInput input{*host};
    ChooserPanel* panel = nullptr;
};

TEST_F(SearchableComboTest, EveryOpeningStartsWithAnEmptyFocusedSearch) {
    clickArrow();
    ASSERT_NE(list(), nullptr);
    EXPECT_EQ(rowsShown(), 4);
    input.type("neon");
    EXPECT_EQ(rowsShown(), 1);

    // Escape, then a reopening from the arrow: no old filter, and typing reaches the field.
    input.pressKey(ImGuiKey_Escape);
    ASSERT_EQ(list(), nullptr);
    clickArrow();
    EXPECT_EQ(rowsShown(), 4);
    input.type("minig");
    EXPECT_EQ(rowsShown(), 1);
}

TEST_F(SearchableComboTest, FilterFindsAMapByTitleOrKeyAndEnterPicksTheOnlyOne) {
    struct Case {
        const char* typed;
        int rows;
        int picked;  // -1: Enter picks nothing, the list stays open
    };
    // "SJR2" is found through the key, ignoring case, and "neon r" through the title, as the key
    // has no space. "rings" leaves three rows, so Enter has no single one to take. For "zzz" the
    // one row is the line shown when nothing matches.
    for (const Case& c : {Case{"SJR2", 1, 2}, Case{"neon r", 1, 1}, Case{"rings", 3, -1},
                          Case{"golf", 1, 3}, Case{"zzz", 1, -1}}) {
        SCOPED_TRACE(c.typed);
        // Reset for each case; no case picks index 0, so a pick always shows as a change.
        panel->chosen = 0;
        panel->picks = 0;
        clickArrow();
        input.type(c.typed);
        EXPECT_EQ(rowsShown(), c.rows);
        input.pressKey(ImGuiKey_Enter);
        if (c.picked < 0) {
            EXPECT_EQ(panel->picks, 0);
            EXPECT_NE(list(), nullptr);
            // Closes the list so that the next case's click on the arrow opens it.
            input.pressKey(ImGuiKey_Escape);
        } else {
            EXPECT_EQ(panel->picks, 1);
            EXPECT_EQ(panel->chosen, c.picked);
            EXPECT_EQ(list(), nullptr);
        }
    }
}

TEST_F(SearchableComboTest, OpensAboveTheFrameWhereThereIsNoRoomBelow) {
    const float screenBottom = input.io().DisplaySize.y;
    panel->windowPosition = ImVec2(100, screenBottom - 140);
    input.frame();
    ASSERT_LT(panel->frame.Max.y, screenBottom - 20);

    clickArrow();
    // The list learns its size in its first frame, so its place is read one frame later.
    input.frame();
    ImGuiWindow* popup = list();
    ASSERT_NE(popup, nullptr);
    // One pixel of slack for rounding where the list meets the frame; its top must still be on the
    // screen.
    EXPECT_LE(popup->Pos.y + popup->Size.y, panel->frame.Min.y + 1);
    EXPECT_GE(popup->Pos.y, 0);

    input.pressKey(ImGuiKey_Escape);
    // Near the top the same panel has its room below, so the list must not stay with the side it
    // used before.
    panel->windowPosition = ImVec2(100, 40);
    input.frame();
    clickArrow();
    input.frame();
    ASSERT_NE(list(), nullptr);
    EXPECT_GE(list()->Pos.y, panel->frame.Max.y - 1);
}

}  // namespace
