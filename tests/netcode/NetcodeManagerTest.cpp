// Finding the NetcodePlugin and talking through it, in the stand-in host.
#include "netcode/NetcodeManager.h"

#include <gtest/gtest.h>

#include <fstream>

#include "HostFixture.h"
#include "PluginExports.h"
#include "netcode-plugin/NetcodeStandIn.h"

namespace {

class NetcodeManagerTest : public testing_support::HostFixture {
  protected:
    std::unique_ptr<NetcodeManager> makeManager() {
        return std::make_unique<NetcodeManager>(
            std::make_shared<CVarManagerWrapper>(42), std::make_shared<GameWrapper>(42), exports,
            [this](const std::string& content, PriWrapper sender) {
                // The sender is kept as its plain address, which can be compared with a car's
                // player handle or with 0 for no sender.
                received.emplace_back(content, sender.memory_address);
            });
    }
    void loadStandIn() {
        standIn = std::make_shared<netcode::NetcodeStandIn>(
            [this](const std::string& className, const std::string& content) {
                sent.push_back("[" + className + "]" + content);
            });
        ASSERT_EQ(
            host->loadPluginObject("netcodeplugin", netcode::NetcodeStandIn::makeEntry(), standIn),
            "");
    }
    std::size_t count(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& line : host->log().entries()) {
            // Adds one for each log entry that holds the text, however often it occurs there. An
            // entry can span several lines, as the parsed message does.
            n += line.find(text) != std::string::npos;
        }
        return n;
    }

    std::shared_ptr<netcode::NetcodeStandIn> standIn;
    std::vector<std::pair<std::string, std::uintptr_t>> received;
    std::vector<std::string> sent;
};

TEST_F(NetcodeManagerTest, NeverFoundItGivesUpAfterNineteenAttempts) {
    auto manager = makeManager();
    // At 120 ticks a second this is one minute, long enough for the retries to run out.
    ticks(120 * 60);
    EXPECT_EQ(count("> kpm_install 166"), 0u) << "the commands are not echoed";
    EXPECT_EQ(count("kpm_install: no plugin with package number 166 is known"), 19u);
    // There is one failure more than there are install attempts: 20 failed checks against 19
    // installs.
    EXPECT_EQ(count("NetcodeManager function (NetcodeManager::NetcodeLoadLoop) failed. "
                    "NetcodePlugin is not loaded."),
              20u);
}

TEST_F(NetcodeManagerTest, LoadsItFromThePluginsFolderWhenItsLibraryIsThere) {
    // An empty file is enough, as only its presence is looked for. The host knows no plugin of
    // that name, so its error proves that a load was requested.
    std::ofstream(dir.path() / "plugins" / "NetcodePlugin.dll") << "";
    auto manager = makeManager();
    EXPECT_EQ(count("error: no plugin named \"NetcodePlugin\" is known to this host"), 1u)
        << "it asked the host to load it";
}

TEST_F(NetcodeManagerTest, SendsTaggedTextAndHandsOnMessagesForItsClassOnly) {
    loadStandIn();
    auto manager = makeManager();
    // No ticks have run, so a plugin that is already loaded is found while the manager is being
    // made.
    ASSERT_TRUE(manager->IsReady());
    EXPECT_TRUE(logged("NetcodeManager has successfully detected that NetcodePlugin is loaded."));
    manager->SendNewMessage("Start");
    EXPECT_EQ(sent, std::vector<std::string>{"[Splitwright]Start"});
    run("sim_map test");
    const auto handle = host->world().localCar()->player;
    // Four messages go in and three come out: the one for OtherPlugin is dropped. A sender of 0
    // and a missing sender both arrive as address 0.
    standIn->deliver("Splitwright", handle, "Split");
    standIn->deliver("OtherPlugin", handle, "Split");
    run("NETCODE_Message_In \"[Splitwright][0]Reset\"");
    run("NETCODE_Message_In \"[Splitwright]Start\"");
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], std::make_pair(std::string("Split"), handle));
    EXPECT_EQ(received[1], std::make_pair(std::string("Reset"), std::uintptr_t{0}));
    EXPECT_EQ(received[2], std::make_pair(std::string("Start"), std::uintptr_t{0}));
}

TEST_F(NetcodeManagerTest, LogLevelDecidesWhatIsLogged) {
    loadStandIn();
    run("NETCODE_Log_Level 0");
    auto quiet = makeManager();
    quiet->SendNewMessage("Start");
    run("NETCODE_Message_In \"[Splitwright][0]Split\"");
    EXPECT_EQ(count("(A: "), 0u);
    EXPECT_EQ(count("(C: "), 0u);

    // The same manager is used at both levels, so a changed level must take effect without making
    // a new one.
    run("NETCODE_Log_Level 3");
    quiet->SendNewMessage("Start");
    run("NETCODE_Message_In \"[Splitwright][0]Split\"");
    EXPECT_EQ(count(")   Sending NetcodeManager message: [Splitwright]Start"), 1u);
    EXPECT_EQ(count(")   Receiving message: [Splitwright][0]Split"), 1u);
    EXPECT_EQ(count(")   Parsed message:\nPluginClassName: Splitwright\nSender: NULL\n"
                    "MessageContent: Split"),
              1u);
}

TEST_F(NetcodeManagerTest, MissingVariableAfterDetectionLeavesItNotReadyForGood) {
    loadStandIn();
    // Takes away the plugin's variables but leaves it loaded, so detection succeeds and the lookup
    // of the variable fails.
    host->cvars().removeOwner(host->ownerOf("netcodeplugin"));
    run("sim_tick");
    auto manager = makeManager();
    EXPECT_TRUE(logged("NetcodePlugin is loaded, but could not find cvar NETCODE_Log_Level"));
    EXPECT_FALSE(manager->IsReady());
    manager->SendNewMessage("Start");
    EXPECT_TRUE(logged("NetcodeManager function (NetcodeManager::SendNewMessage) failed."));
    ticks(120 * 10);
    EXPECT_EQ(count("could not find cvar"), 1u) << "nothing is retried";
}

TEST_F(NetcodeManagerTest, UnloadedItIsNotReadyAndLoadedAgainItRelaysOnceMore) {
    loadStandIn();
    auto manager = makeManager();
    ASSERT_TRUE(manager->IsReady());
    EXPECT_EQ(host->unloadPlugin("netcodeplugin"), "");
    // No tick has passed since the unload, so the send itself has to notice that the plugin is
    // gone; the watch has had no chance to.
    manager->SendNewMessage("Split");
    EXPECT_FALSE(manager->IsReady());
    EXPECT_EQ(count(")   NetcodePlugin is not loaded; message dropped: [Splitwright]Split"), 1u);
    EXPECT_EQ(count("NetcodePlugin is no longer loaded."), 1u);
    EXPECT_EQ(count("NetcodePlugin is loaded, but"), 0u) << "it is not loaded";

    loadStandIn();
    // Two seconds of ticks give the watch time to find the plugin again.
    ticks(240);
    ASSERT_TRUE(manager->IsReady()) << "found again by the watch, without a retry loop";
    EXPECT_EQ(count("Ready to go."), 2u);
    manager->SendNewMessage("Reset");
    EXPECT_EQ(sent, std::vector<std::string>{"[Splitwright]Reset"});
    run("NETCODE_Message_In \"[Splitwright][0]Split\"");
    EXPECT_EQ(received.size(), 1u) << "the new variable has the handler";

    // Unloaded between two sends, at log level 0: noticed by the watch, and quietly.
    run("NETCODE_Log_Level 0");
    EXPECT_EQ(host->unloadPlugin("netcodeplugin"), "");
    ticks(240);
    EXPECT_FALSE(manager->IsReady());
    // These counts run over the whole test, so 1 is the line from the first unload and the second,
    // at level 0, adds none. The failure line below is the reverse: the first drop did not write
    // it, the one at level 0 did.
    EXPECT_EQ(count("no longer loaded"), 1u);
    manager->SendNewMessage("Start");
    EXPECT_EQ(count("message dropped"), 1u);
    EXPECT_EQ(count("NetcodeManager function (NetcodeManager::SendNewMessage) failed."), 1u)
        << "a relay that cannot go out is always said";
}

TEST_F(NetcodeManagerTest, RetriesAndHandlersDoNothingOnceTheManagerIsGone) {
    auto first = makeManager();
    first.reset();
    auto second = makeManager();
    loadStandIn();
    ticks(240);
    ASSERT_TRUE(second->IsReady());
    EXPECT_EQ(count("Ready to go."), 1u) << "only the live manager attached";
    second.reset();
    run("NETCODE_Message_In \"[Splitwright][0]Split\"");
    EXPECT_TRUE(received.empty());
}

}  // namespace
