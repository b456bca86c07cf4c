// The LiveSplit connection when the other side misbehaves, and across a reload of the plugin.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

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
    // Waits, ticking the game, until done() holds; false after 1,200 ticks (10 s of game
    // time, at least 6 s of real time): enough for more than three retry periods.
    template <typename Done>
    bool TickUntil(Done done) {
        for (int i = 0; i < 1200 && !done(); ++i) {
            ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // The timer's control lines the server read: what the plugin reports as sent (its
    // game-time lines and its questions go unreported).
    static std::vector<std::string> ControlLines(const livesplit::LiveSplitServer& server) {
        std::vector<std::string> lines;
        for (const auto& line : TimerLines(server)) {
            if (!livesplit::isGameTimeLine(line)) {
                lines.push_back(line);
            }
        }
        return lines;
    }
    // Every line but the plugin's questions.
    static std::vector<std::string> TimerLines(const livesplit::LiveSplitServer& server) {
        std::vector<std::string> lines;
        for (const auto& received : server.received()) {
            if (!livesplit::isQueryLine(received.line)) {
                lines.push_back(received.line);
            }
        }
        return lines;
    }
    // Waits up to five seconds for the server to have read `count` control lines. (A
    // connection just made may not even be accepted yet, so the server's settle cannot be
    // relied on here.)
    static bool ReceivedLines(const livesplit::LiveSplitServer& server, std::size_t count) {
        for (int i = 0; i < 500 && ControlLines(server).size() < count; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ControlLines(server).size() >= count;
    }
};

std::size_t CountLines(const std::vector<std::string>& log, std::size_t from,
                       const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        log.begin() + static_cast<std::ptrdiff_t>(from), log.end(),
        [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// LiveSplit closed mid-run and started again on the same port while the auto splitter plays
// on: nothing reported as sent went missing, the loss shows at once, the plugin comes back by
// itself, and every split of the outage left its line.
TEST_F(LiveSplitFaults, LiveSplitRestartedMidRunComesBackWithoutASplitLostInSilence) {
    auto server = startServer();
    const unsigned short port = server->port();
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("sim_map orvelsgiant");
    run("sim_kismet Timing bool false");
    run("sim_kismet Level int 1");
    run("sim_tick 2");
    enable("orvelsgiant");
    run("sim_kismet Timing bool true");
    run("sim_tick 2");
    run("sim_kismet Level int 2");
    run("sim_tick 2");
    // Reports come from the client's own thread: wait for the split's.
    run("expect log 'split' message was successfully sent");
    const std::size_t sentBefore =
        CountLines(host->log().entries(), 0, "message was successfully sent");
    EXPECT_TRUE(ReceivedLines(*server, sentBefore));
    EXPECT_EQ(ControlLines(*server).size(), sentBefore);
    EXPECT_EQ(sentBefore, 2u) << "starttimer and one split";

    server.reset();
    EXPECT_TRUE(TickUntil([&] { return !manager().IsConnected(); }));
    run("expect log LiveSplit: The LiveSplit Server closed the connection.");
    const std::size_t outage = host->log().size();
    run("sim_kismet Level int 3");
    run("sim_tick 2");
    run("sim_kismet Level int 4");
    run("sim_tick 2");
    const auto duringOutage = host->log().entries();
    EXPECT_EQ(CountLines(duringOutage, outage,
                         "Auto Splitter: Orvel's Giant Rings: the split at segment 2 was not sent: "
                         "LiveSplit is not connected."),
              1u);
    EXPECT_EQ(CountLines(duringOutage, outage, "segment 3 was not sent"), 1u);
    EXPECT_EQ(map("orvelsgiant").autoSplitter->GetMissedDecision(),
              "Orvel's Giant Rings: the split at segment 3 was not sent: LiveSplit is not "
              "connected.");

    // LiveSplit's server comes back; its attempt was kept (the stand-in's timer is new, so the
    // runner's Start/Split key starts it again).
    server = testing_support::StartEmbeddedLiveSplit(*host, port);
    ASSERT_TRUE(server->pressHotkey("split"));
    EXPECT_TRUE(TickUntil([&] { return manager().IsConnected(); }));
    const std::size_t back = host->log().size();
    run("sim_kismet Level int 5");
    run("sim_tick 2");
    run("sim_kismet Level int 6");
    run("sim_tick 2");
    run("expect log 'split' message was successfully sent");
    TickUntil([&] {
        return CountLines(host->log().entries(), back, "message was successfully sent") == 2;
    });
    EXPECT_TRUE(ReceivedLines(*server, 2));
    const auto after = host->log().entries();
    EXPECT_EQ(CountLines(after, outage, "message was successfully sent"), 2u);
    EXPECT_EQ(ControlLines(*server), (std::vector<std::string>{"split", "split"}));
    // Before anything else, the new connection hears where the run's game time stands.
    const auto received = TimerLines(*server);
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[0], "pausegametime");
    EXPECT_EQ(received[1].rfind("setgametime ", 0), 0u);
    EXPECT_EQ(CountLines(after, outage, "LiveSplit Server closed the connection"), 0u);
    EXPECT_EQ(CountLines(after, outage, "Unable to connect"), 0u) << "retries are quiet";
    EXPECT_EQ(CountLines(after, back, "not sent"), 0u);
}

TEST_F(LiveSplitFaults, WithReconnectOffALostConnectionStaysLostAndConnectWorksAtOnce) {
    run("speedrun_livesplit_keep_connected 0");
    auto server = startServer();
    const unsigned short port = server->port();
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    server.reset();
    EXPECT_TRUE(TickUntil([&] { return !manager().IsConnected(); }));
    server = testing_support::StartEmbeddedLiveSplit(*host, port);
    run("sim_wait 10");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(manager().IsConnected());
    EXPECT_FALSE(manager().IsConnecting());
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("speedrun_livesplit_split");
    run("expect livesplit split");
}

TEST_F(LiveSplitFaults, DisconnectStopsTheReconnecting) {
    auto server = startServer();
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("speedrun_livesplit_disconnect");
    run("expect log Successfully disconnected");
    run("sim_wait 10");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(manager().IsConnected());
}

TEST_F(LiveSplitFaults, BadServerSettingsAreRefusedAndNotKept) {
    const std::pair<const char*, const char*> cases[] = {
        {"speedrun_livesplit_port 0", "speedrun_livesplit_port"},
        {"speedrun_livesplit_port 65536", "speedrun_livesplit_port"},
        {"speedrun_livesplit_port 12ab", "speedrun_livesplit_port"},
        {"speedrun_livesplit_host \"two words\"", "speedrun_livesplit_host"},
    };
    run("speedrun_livesplit_port 17000");
    run("speedrun_livesplit_host 127.0.0.1");
    for (const auto& [line, name] : cases) {
        SCOPED_TRACE(line);
        // The host itself refuses text for a variable that holds a number; the plugin refuses
        // the rest with a line of its own.
        if (attempt(line).ok) {
            run("expect log is not a valid");
        }
        run(std::string("expect cvar ") + name +
            (std::string(name) == "speedrun_livesplit_port" ? " 17000" : " 127.0.0.1"));
    }
}

TEST_F(LiveSplitFaults, ServerThatNeverReadsNeitherBlocksNorLosesTheConnection) {
    testing_support::RawServer server(0, false);
    testing_support::UseLiveSplitPort(*host, server.port());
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
