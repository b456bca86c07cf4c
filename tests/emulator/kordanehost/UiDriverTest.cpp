// The ui_ commands drive a real panel through Dear ImGui's input only.
#include "kordanehost/UiDriver.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <stb_image.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "PluginInHost.h"
#include "components/PanelHelpers.h"
#include "components/PluginComponentBase.h"
#include "kordanehost/PathText.h"

namespace {

// A panel with one of each kind of widget the ui_ commands reach.
class WidgetPanel : public PluginComponentBase {
  public:
    using PluginComponentBase::PluginComponentBase;

    // Each frame the widgets write their results into the public fields below, which the tests
    // read after a command has run.
    void Render() override {
        if (ImGui::Button("Press")) {
            ++presses;
        }
        // Inert shares the presses counter with Press, so a click that got through the disabled
        // state would show up there.
        BeginDisabled(true);
        if (ImGui::Button("Inert")) {
            ++presses;
        }
        EndDisabled(true);
        // Passing false must leave the checkbox usable, which the Flag test depends on.
        BeginDisabled(false);
        ImGui::Checkbox("Flag", &flag);
        EndDisabled(false);
        if (ImGui::TreeNodeEx("Node", ImGuiTreeNodeFlags_DefaultOpen)) {
            // With EnterReturnsTrue, typed text counts as a commit only once Enter is pressed; the
            // step buttons beside the field also return true.
            if (ImGui::InputInt("Count", &count, 1, 1, ImGuiInputTextFlags_EnterReturnsTrue)) {
                ++commits;
            }
            if (ImGui::InputFloat3("Where", where, "%.2f", ImGuiInputTextFlags_EnterReturnsTrue)) {
                ++commits;
            }
            // A child window is a separate ImGui window, yet the tests reach its button as
            // Widgets/Node/Inside, without Grid in the path.
            ImGui::BeginChild("Grid", ImVec2(200, 60), true);
            if (ImGui::Button("Inside")) {
                ++presses;
            }
            ImGui::EndChild();
            ImGui::TreePop();
        }
        // Sampled at the end of every drawn frame, so a test sees whether the plugin claimed input
        // while a field had focus.
        blocks = plugin->BlocksInput();
    }

    int presses = 0;
    int commits = 0;
    bool flag = false;
    int count = 0;
    float where[3] = {0, 0, 0};
    bool blocks = false;
};

class UiDriverTest : public testing_support::PluginInHost {
  protected:
    void SetUp() override {
        AddPanels();
        run("ui_open");
    }
    // Kept apart from SetUp so that a derived fixture can add the panels without opening the
    // window. The base SetUp has to run first, since the panels are constructed with the plugin
    // pointer.
    void AddPanels() {
        PluginInHost::SetUp();
        auto owned = std::make_unique<WidgetPanel>(plugin.get());
        // The raw pointer is taken before the move hands ownership to the plugin's components; it
        // is valid only while the panel stays in that list.
        panel = owned.get();
        plugin->components.emplace_back("Widgets", std::move(owned));
        plugin->components.emplace_back("Other",
                                        std::make_unique<PluginComponentBase>(plugin.get()));
    }

    WidgetPanel* panel = nullptr;
};

TEST_F(UiDriverTest, ClicksButtonsAndSwitchesTabs) {
    run("ui_click Widgets/Press");
    EXPECT_EQ(panel->presses, 1);
    run("ui_click Widgets/Node/Inside");
    EXPECT_EQ(panel->presses, 2);
    run("ui_tab Other");
    EXPECT_FALSE(attempt("ui_click Widgets/Nothing").ok);
}

TEST_F(UiDriverTest, DisabledOrMissingItemsFailWithAReason) {
    auto disabled = attempt("ui_click Widgets/Inert");
    EXPECT_FALSE(disabled.ok);
    EXPECT_EQ(disabled.error, "\"Widgets/Inert\" is disabled");
    EXPECT_EQ(panel->presses, 0);
    auto missing = attempt("ui_click Widgets/Absent");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("was not drawn"), std::string::npos);
    EXPECT_FALSE(attempt("ui_click Nowhere/Press").ok);
    run("ui_close");
    EXPECT_FALSE(attempt("ui_click Widgets/Press").ok);
}

TEST_F(UiDriverTest, ChecksBoxesToTheAskedState) {
    run("ui_check Widgets/Flag on");
    EXPECT_TRUE(panel->flag);
    // Asking for the state the box already has must not click it, as a second click would clear
    // it.
    run("ui_check Widgets/Flag on");
    EXPECT_TRUE(panel->flag);
    run("ui_check Widgets/Flag off");
    EXPECT_FALSE(panel->flag);
}

// ui_type leaves the text in the focused field, so commits stays 0. ui_input also commits: count
// becomes 42 and commits 1. The + button then steps count to 43 and raises commits to 2 without
// Enter.
TEST_F(UiDriverTest, TypingCommitsOnlyWithEnterAndStepButtonsCommitAtOnce) {
    run("ui_type Widgets/Node/Count 42");
    EXPECT_EQ(panel->commits, 0);
    EXPECT_TRUE(panel->blocks) << "a field with keyboard focus captures the keyboard";
    run("ui_input Widgets/Node/Count 42");
    EXPECT_EQ(panel->count, 42);
    EXPECT_EQ(panel->commits, 1);
    run("ui_click Widgets/Node/Count/+");
    EXPECT_EQ(panel->count, 43);
    EXPECT_EQ(panel->commits, 2);
    // One command fills all three boxes of the vector field, one number for each.
    run("ui_input Widgets/Node/Where 1.5 -2 300");
    EXPECT_FLOAT_EQ(panel->where[0], 1.5f);
    EXPECT_FLOAT_EQ(panel->where[1], -2.0f);
    EXPECT_FLOAT_EQ(panel->where[2], 300.0f);
}

// The window opened as the host opens it, with no frame drawn since: every ui_ command that
// acts on it draws the window first, as ui_open does.
class HostOpenedWindowTest : public UiDriverTest, public testing::WithParamInterface<const char*> {
  protected:
    // Skips the ui_open of the base fixture, so the window starts closed and togglemenu is what
    // opens it.
    void SetUp() override { AddPanels(); }
};

// Runs once per command in the list below. The click on Press afterwards must also work when that
// command has switched to the Other tab. The second togglemenu closes the window again, and the
// click is then refused.
TEST_P(HostOpenedWindowTest, IsDrivenRightAfterTogglemenu) {
    run("togglemenu splitwright");
    run(GetParam());
    run("ui_click Widgets/Press");
    EXPECT_EQ(panel->presses, 1);
    run("togglemenu splitwright");
    EXPECT_EQ(attempt("ui_click Widgets/Press").error,
              "the plugin window is not open (ui_open opens it)");
}

INSTANTIATE_TEST_SUITE_P(Commands, HostOpenedWindowTest,
                         testing::Values("ui_tab Other", "ui_tabs", "ui_check Widgets/Flag on",
                                         "ui_input Widgets/Node/Count 5"));

// Named with letters outside ASCII and outside Windows' ANSI code page, as a runner's folder
// may be.
TEST_F(UiDriverTest, ScreenshotIsARealImageOfTheWindow) {
    const auto file = dir.path() / emu::pathFromText("shot Zoë Łódź.png");
    // The quotes keep the file name, which contains spaces, together as one argument.
    run("ui_screenshot \"" + emu::pathText(file) + "\"");
    std::ifstream in(file, std::ios::binary);
    const std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int width = 0, height = 0, channels = 0;
    // The final 4 makes the decoder return four bytes per pixel whatever the file stores, which
    // the copy into a 32-bit value below relies on.
    unsigned char* pixels =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(png.data()),
                              static_cast<int>(png.size()), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 800);
    // The window's pixels differ from the background; a blank frame would be one colour.
    std::set<std::uint32_t> colours;
    // Every seventh pixel is enough: 1280 x 800 gives about 146,000 samples, and as 1280 is not a
    // multiple of 7 the sampled columns shift from row to row.
    for (int i = 0; i < width * height; i += 7) {
        std::uint32_t c;
        std::memcpy(&c, pixels + i * 4, 4);
        colours.insert(c);
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 20u);
}

}  // namespace
