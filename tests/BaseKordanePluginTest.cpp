// The plugin window in the host's overlay, driven with the mouse over real frames.
#include "BaseKordanePlugin.h"

#include <gtest/gtest.h>

#include <thread>

#include "OverlayInput.h"
#include "PluginInHost.h"
#include "components/PluginComponentBase.h"

namespace {

// A panel that draws nothing and counts its Render calls in an int owned by the fixture, which
// must outlive it.
class CountingPanel : public PluginComponentBase {
  public:
    CountingPanel(Splitwright* plugin, int* renders)
        : PluginComponentBase(plugin), renders_(renders) {}
    void Render() override { ++*renders_; }

  private:
    int* renders_;
};

// Gives each test a running plugin without its own panels, a simulated mouse, and one counter
// shared by all the panels a test adds. Tests usually call addPanels, then open, then drive frames
// through input and look at what the host logged.
class PluginWindowTest : public testing_support::PluginInHost {
  protected:
    void SetUp() override {
        PluginInHost::SetUp();
        // The window's behaviour is tested with panels of the test's own.
        plugin->onUnload();
    }

    void addPanels(std::initializer_list<const char*> titles) {
        for (const char* title : titles) {
            // Every panel gets the address of the same counter, so renders is the total over all
            // tabs.
            plugin->components.emplace_back(
                title, std::make_unique<CountingPanel>(plugin.get(), &renders));
        }
    }

    // A new window sizes itself to its contents over its first frames.
    void open() {
        run("togglemenu splitwright");
        for (int i = 0; i < 3; ++i) {
            input.frame();
        }
    }

    // Counts the toggle commands in the host's log. After open() alone it is 0, as the collapse
    // test checks, so what it counts are the window's own requests to close.
    std::size_t toggles() const {
        std::size_t count = 0;
        for (const auto& line : host->log().entries()) {
            count += line == "> togglemenu splitwright";
        }
        return count;
    }

    testing_support::OverlayInput input{*host};
    int renders = 0;
};

TEST_F(PluginWindowTest, WindowOperationsAnswerAsTheHostExpects) {
    EXPECT_EQ(plugin->MenuName(), "splitwright");
    EXPECT_EQ(plugin->MenuTitle(), "Splitwright");
    EXPECT_TRUE(plugin->IsOverlay());
}

TEST_F(PluginWindowTest, TabsFollowTheRegistryAndOnlyTheSelectedOneRenders) {
    addPanels({"General Tools", "Map Tools", "Save States", "LiveSplit Controls", "Kismet Editor"});
    open();
    input.frame();
    EXPECT_EQ(input.tabs("Splitwright"),
              (std::vector<std::string>{"General Tools", "Map Tools", "Save States",
                                        "LiveSplit Controls", "Kismet Editor"}));
    // Cleared after the opening frames, so the count covers exactly one frame; with five tabs,
    // drawing them all would give 5.
    renders = 0;
    input.frame();
    EXPECT_EQ(renders, 1);
}

// Rests on SetUp having removed the plugin's own panels.
TEST_F(PluginWindowTest, EmptyRegistryShowsAnEmptyTabBar) {
    open();
    ASSERT_NE(input.window("Splitwright"), nullptr);
    EXPECT_TRUE(input.tabs("Splitwright").empty());
}

TEST_F(PluginWindowTest, CloseButtonAsksTheHostToCloseInThatFrame) {
    open();
    const ImVec2 close = input.closeButton("Splitwright");
    input.io().MousePos = close;
    // Dear ImGui's close button acts on release, so the press and the release need a frame each.
    input.io().MouseDown[0] = true;
    input.frame();
    input.io().MouseDown[0] = false;
    input.frame();
    EXPECT_EQ(toggles(), 1u);
    // No runQueued comes before this: with frames drawn on the test's own thread, the command has
    // already been carried out.
    EXPECT_FALSE(host->isWindowOpen("splitwright"));
}

TEST_F(PluginWindowTest, OnePressClosesTheWindowWhateverFramesComeBeforeTheNextTick) {
    open();
    const ImVec2 close = input.closeButton("Splitwright");
    // As a real overlay does: frames drawn on a thread of their own, so the host runs the
    // plugin's commands only at its next tick.
    std::thread overlay([&] {
        input.io().MousePos = close;
        input.io().MouseDown[0] = true;
        input.frame();
        input.io().MouseDown[0] = false;
        // One frame sees the release and three more follow before the host's tick. A toggle sent
        // again in each of them would raise the count, and an even number would leave the window
        // open.
        for (int i = 0; i < 4; ++i) {
            input.frame();
        }
    });
    // Joined before the host runs its queue, so all five frames are over and the two threads never
    // touch the state at once.
    overlay.join();
    host->runQueued();
    EXPECT_EQ(toggles(), 1u);
    EXPECT_FALSE(host->isWindowOpen("splitwright"));

    // Opens the window again to show that the earlier press isn't remembered: a leftover request
    // would close it within this frame and tick.
    run("togglemenu splitwright");
    input.frame();
    host->runQueued();
    EXPECT_TRUE(host->isWindowOpen("splitwright"));
}

TEST_F(PluginWindowTest, CollapsedWindowDrawsNoBodyAndActsOnCloseWhenExpandedAgain) {
    addPanels({"Only"});
    open();
    input.click(input.collapseButton("Splitwright"));
    input.frame();  // the collapse takes effect in the next frame
    ASSERT_TRUE(input.window("Splitwright")->Collapsed);
    renders = 0;
    // The click lands while the window is collapsed. It must neither draw the panel nor send the
    // toggle yet.
    input.click(input.closeButton("Splitwright"));
    EXPECT_EQ(renders, 0);
    EXPECT_EQ(toggles(), 0u);
    EXPECT_TRUE(host->isWindowOpen("splitwright"));

    input.io().MousePos = input.collapseButton("Splitwright");
    // Far enough apart in time not to count as a double click.
    for (int i = 0; i < 30; ++i) {
        input.frame();
    }
    // Expands the window. Close is not clicked a second time, so the single toggle expected below
    // comes from the earlier click.
    input.click(input.collapseButton("Splitwright"));
    input.frame();
    EXPECT_EQ(toggles(), 1u);
    EXPECT_FALSE(host->isWindowOpen("splitwright"));
}

TEST_F(PluginWindowTest, BlocksInputWhileTheMouseIsOverTheWindow) {
    open();
    ImGuiWindow* window = input.window("Splitwright");
    input.moveMouse(ImVec2(window->Pos.x + 20, window->Pos.y + 40));
    input.frame();
    EXPECT_TRUE(plugin->BlocksInput());
    // A point far to the lower right, off the window, where the plugin must stop blocking.
    input.moveMouse(ImVec2(1270, 790));
    input.frame();
    EXPECT_FALSE(plugin->BlocksInput());
}

}  // namespace
