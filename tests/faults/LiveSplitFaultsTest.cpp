// The LiveSplit connection when the other side misbehaves, and across a reload of the plugin.
#include <gtest/gtest.h>

#include "EmbeddedLiveSplit.h"
#include "MapsInHost.h"
#include "RawServer.h"
#include "livesplit-standin/LiveSplitServer.h"
#include "livesplit/LiveSplitManager.h"
#include "maptools/MapActions.h"

namespace {

class LiveSplitFaults : public testing_support::MapsInHost {
  protected:
    std::unique_ptr<livesplit::LiveSplitServer> startServer() {
        return testing_support::StartEmbeddedLiveSplit(*host);
    }
    LiveSplitManager& manager() { return LiveSplitManager::Get(plugin.get()); }
};

TEST_F(LiveSplitFaults, ServerKilledMidRunThenAReconnectCarriesTheRunOn) {
    auto server = startServer();
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("speedrun_livesplit_start");
    run("speedrun_livesplit_split");
    server.reset();
    // The client never reads, so the first write may still be taken by the system.
    for (int attempt = 0; attempt < 50 && manager().IsConnected(); ++attempt) {
        run("speedrun_livesplit_split");
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(manager().IsConnected());
    run("expect log LiveSplit: Error while sending message 'split' to the LiveSplit Server:");
    server = startServer();
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("speedrun_livesplit_split");
    run("expect livesplit split");
}

TEST_F(LiveSplitFaults, ServerThatNeverReadsNeitherBlocksNorLosesTheConnection) {
    testing_support::RawServer server(16834, false);
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    for (int i = 0; i < 200; ++i) {
        run("speedrun_livesplit_split");
    }
    run("expect log 'split' message was successfully sent");
    EXPECT_TRUE(manager().IsConnected());
    run("speedrun_livesplit_disconnect");
    run("expect log Successfully disconnected");
}

TEST_F(LiveSplitFaults, ReloadKeepsTheConnectionTheStoreAndTheMapActions) {
    auto server = startServer();
    run("sim_map orvelsgiant");
    run("sim_kismet Level int 4");
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("sim_tick");
    auto* store = map("orvelsgiant").kismet;
    auto* actions = map("orvelsgiant").actions;
    const std::string status = manager().GetStatusMessage();

    plugin->onUnload();
    EXPECT_TRUE(manager().IsConnected());
    EXPECT_EQ(manager().GetStatusMessage(), status);
    EXPECT_EQ(store->GetInt("Level"), 4);
    plugin->onLoad();
    EXPECT_EQ(map("orvelsgiant").kismet, store);
    EXPECT_EQ(map("orvelsgiant").actions, actions);
    EXPECT_EQ(store->GetInt("Level"), 4);
    run("speedrun_livesplit_start");
    run("expect livesplit starttimer");
    run("speedrun_livesplit_disconnect");
}

}  // namespace
