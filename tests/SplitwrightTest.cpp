// The plugin object in a live stand-in host: lifecycle, registry, event fan-out and relay.
#include "Splitwright.h"

#include <gtest/gtest.h>

#include <cstring>

#include "PluginInHost.h"
#include "components/PluginComponentBase.h"
#include "kordanehost/ControllerInput.h"

namespace {

using Journal = std::vector<std::string>;

// Writes every call it receives into a shared journal.
class RecordingComponent : public PluginComponentBase {
  public:
    // The journal is borrowed, not owned. The destructor below still writes to it, so it has to
    // outlive the component.
    RecordingComponent(Splitwright* plugin, std::string name, Journal* journal)
        : PluginComponentBase(plugin), name_(std::move(name)), journal_(journal) {}
    ~RecordingComponent() override { journal_->push_back(name_ + " destroyed"); }

    // Shortens the event to the part after its last dot, so "Function
    // TAGame.Car_TA.SetVehicleInput" is journaled as "SetVehicleInput". A name without a dot stays
    // whole, because npos + 1 wraps to 0.
    void OnEvent(const std::string& eventName, bool isPost, void* params) override {
        const auto shortName = eventName.substr(eventName.rfind('.') + 1);
        journal_->push_back(name_ + " " + shortName + (isPost ? " post" : " pre") +
                            (params ? " params" : ""));
        // Writes only before the event and only when there is a block to write to. The float goes
        // 16 bytes in, and the test that turns this on reads it back as the roll input. memcpy
        // copies the bytes without assuming the address is aligned for a float.
        if (!isPost && params != nullptr && writesRoll) {
            const float roll = -1.0f;
            std::memcpy(static_cast<char*>(params) + 16, &roll, sizeof roll);
        }
    }
    void Render() override { journal_->push_back(name_ + " render"); }
    void RenderCanvas(CanvasWrapper& canvas) override {
        journal_->push_back(name_ + (canvas.IsNull() ? " canvas null" : " canvas"));
    }

    // Off by default, so the other tests leave the argument block as the game filled it.
    bool writesRoll = false;

  private:
    std::string name_;
    Journal* journal_;
};

class SplitwrightInHost : public testing_support::PluginInHost {
  protected:
    void SetUp() override {
        PluginInHost::SetUp();
        // Read after the base SetUp, which is what makes the host available. The tests count
        // hooks, scheduled work and notifiers by this id.
        owner = host->ownerOf("splitwright");
    }

    // The components write into the journal as they die: they go before it does.
    void TearDown() override { plugin->onUnload(); }

    // Appends behind the components the plugin built on loading, so added ones hear events in the
    // order they were added. The registry owns the component; the returned pointer is good only
    // until onUnload destroys it.
    RecordingComponent* add(const std::string& name) {
        auto component = std::make_unique<RecordingComponent>(plugin.get(), name, &journal);
        auto* raw = component.get();
        plugin->components.emplace_back(name, std::move(component));
        return raw;
    }

    // Hands over the entries and leaves the journal empty, so the next expectation sees only what
    // happened since this call.
    Journal take() { return std::exchange(journal, {}); }

    int owner = 0;
    Journal journal;
};

TEST_F(SplitwrightInHost, LoadBuildsTheTabsInOrderAndHooksEveryEventTheComponentsHear) {
    std::vector<std::string> titles;
    for (const auto& [title, component] : plugin->components) {
        titles.push_back(title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"General Tools", "Map Tools", "Save States",
                                                "LiveSplit Controls", "Kismet Editor"}));
    // SetVehicleInput is the one event hooked on both sides; the rest are heard only after they
    // ran. The comparison is exact, so a new, dropped or reordered hook has to be changed here
    // too.
    EXPECT_EQ(host->hooks().describeOwnedBy(owner),
              (std::vector<std::string>{
                  "before Function TAGame.Car_TA.SetVehicleInput",
                  "after Function TAGame.Car_TA.SetVehicleInput",
                  "after Function TAGame.GameEvent_Soccar_TA.InitGame",
                  "after Function TAGame.GameEvent_Soccar_TA.Destroyed",
                  "after Function TAGame.GameEvent_TA.PlayerResetTraining",
                  "after Function TAGame.GameInfo_Tutorial_TA.PostBeginPlay",
                  "after Function GameEvent_Tutorial_Basic_TA.Active.HandleHitGoal",
                  "after Function TAGame.GameEvent_Tutorial_TA.Destroyed",
                  "after Function TAGame.GFxShell_TA.ShowModalObject",
                  "after Function TAGame.Ball_TA.Explode",
                  "drawable",
              }));
}

TEST_F(SplitwrightInHost, LoadRegistersOneDrawableAndTenHooksThatUnloadingTheHostRemoves) {
    // Ten hooks plus one drawable make 11, matching the list in the test above.
    EXPECT_EQ(host->hooks().countOwnedBy(owner), 11u);
    run("plugin unload splitwright");
    EXPECT_EQ(host->hooks().countOwnedBy(owner), 0u);
    EXPECT_EQ(host->scheduler().countOwnedBy(owner), 0u);
    EXPECT_TRUE(host->notifiers().namesOwnedBy(owner).empty());
}

TEST_F(SplitwrightInHost, EachCarInputReachesEveryComponentBeforeWithParamsThenAfterWithout) {
    add("first");
    add("second");
    run("sim_map test");
    // Throws away what entering the map wrote, such as the InitGame entries, so that only the
    // single tick is compared.
    take();
    ticks(1);
    // All components get the call before the input, then all get the one after it. The later call
    // carries a null params pointer, hence no " params" in those entries.
    EXPECT_EQ(take(),
              (Journal{"first SetVehicleInput pre params", "second SetVehicleInput pre params",
                       "first SetVehicleInput post", "second SetVehicleInput post"}));
}

TEST_F(SplitwrightInHost, PostReportsReachComponentsInRegistryOrder) {
    add("first");
    add("second");
    run("sim_map test");
    EXPECT_EQ(take(), (Journal{"first InitGame post", "second InitGame post"}));
    run("sim_popup");
    run("sim_leave");
    EXPECT_EQ(take(), (Journal{"first ShowModalObject post", "second ShowModalObject post",
                               "first Destroyed post", "second Destroyed post"}));
}

TEST_F(SplitwrightInHost, ChangeToTheArgumentBlockIsWhatTheGameUses) {
    add("roller")->writesRoll = true;
    run("sim_map test");
    run("sim_input roll 0.5");
    // The throttle is set as a control: it must come through as 1 while roll changes from 0.5 to
    // -1, which shows that the write touched only its own field.
    run("sim_input throttle 1");
    ticks(1);
    run("expect input roll -1");
    run("expect input throttle 1");
}

TEST_F(SplitwrightInHost, FramesReachEveryComponentCanvasButOnlyOpenWindowsRender) {
    add("first");
    add("second");
    host->drawFrame();
    // No menu was opened, so neither component may write a " render" entry; the canvas entries
    // come regardless.
    EXPECT_EQ(take(), (Journal{"first canvas", "second canvas"}));
}

TEST_F(SplitwrightInHost, UnloadDestroysComponentsFirstToLastAndLeavesNothingToReach) {
    add("first");
    add("second");
    // TearDown calls onUnload once more after this test, so the plugin has to accept being
    // unloaded twice.
    plugin->onUnload();
    EXPECT_EQ(take(), (Journal{"first destroyed", "second destroyed"}));
    EXPECT_TRUE(plugin->components.empty());
    // Replays the map, the ticks, the menu and a frame after the unload. The journal was emptied
    // just above, so a single new entry would mean that something still reached a component.
    run("sim_map test");
    ticks(4);
    run("togglemenu splitwright");
    host->drawFrame();
    EXPECT_TRUE(take().empty());
}

TEST_F(SplitwrightInHost, SecondLoadBuildsAFreshNetcodeManager) {
    // Kept for two comparisons: the manager is still the same after unloading and a different one
    // after the next load.
    auto first = plugin->netcode;
    ASSERT_TRUE(first);
    plugin->onUnload();
    EXPECT_EQ(plugin->netcode, first) << "unloading keeps the manager";
    plugin->onLoad();
    EXPECT_NE(plugin->netcode, first);
}

struct RelayCase {
    const char* content;
    int senderId;  // 0: no sender
    bool inGame;
    const char* expectedCommand;  // null: nothing runs
};

class RelayTest : public SplitwrightInHost, public ::testing::WithParamInterface<RelayCase> {};

TEST_P(RelayTest, ReceivedWordRunsItsCommandOnlyFromAnotherPlayerWithALocalCar) {
    const RelayCase& c = GetParam();
    std::vector<std::string> ran;
    // Recorders under the three command names note the first word, which is the command itself.
    // They hold ran by reference, so they must not be run once the test body has ended.
    for (const char* command :
         {"speedrun_livesplit_start", "speedrun_livesplit_split", "speedrun_livesplit_reset"}) {
        host->notifiers().add(
            0, command, [&ran](std::vector<std::string> words) { ran.push_back(words.front()); });
    }
    // Stays a null sender when the row has id 0 or is not in a game, since the lookup below is
    // then skipped.
    PriWrapper sender(0);
    if (c.inGame) {
        run("sim_map orvelstomb online");
        run("sim_player_add 7 Other");
        if (c.senderId != 0) {
            // The lock covers only the player lookup and is released at the end of this block,
            // before the message is handed to the plugin. The result is dereferenced at once, so a
            // row's id must belong to a player in the match.
            std::lock_guard lock(host->world().mutex());
            sender = PriWrapper(host->world().findPlayerById(c.senderId)->handle);
        }
    }
    plugin->OnNetcodeMessage(c.content, sender);
    if (c.expectedCommand == nullptr) {
        EXPECT_TRUE(ran.empty());
    } else {
        EXPECT_EQ(ran, std::vector<std::string>{c.expectedCommand});
    }
}

// The first three rows are the words that work. Each later row breaks one condition and expects no
// command at all; matching is exact, down to case and trailing spaces.
INSTANTIATE_TEST_SUITE_P(
    Words, RelayTest,
    ::testing::Values(RelayCase{"Start", 7, true, "speedrun_livesplit_start"},
                      RelayCase{"Split", 7, true, "speedrun_livesplit_split"},
                      RelayCase{"Reset", 7, true, "speedrun_livesplit_reset"},
                      RelayCase{"Split", 1, true, nullptr},    // own word coming back
                      RelayCase{"Split", 0, true, nullptr},    // no sender
                      RelayCase{"Split", 7, false, nullptr},   // in the menu
                      RelayCase{"split", 7, true, nullptr},    // case differs
                      RelayCase{"Start ", 7, true, nullptr},   // trailing space
                      RelayCase{"Pause", 7, true, nullptr}));  // not a relay word

}  // namespace
