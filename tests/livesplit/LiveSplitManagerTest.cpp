// The manager in the stand-in host against the stand-in LiveSplit Server: what LiveSplit hears
// of a run's game time, and in which order.
#include "livesplit/LiveSplitManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "EmbeddedLiveSplit.h"
#include "PluginInHost.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class LiveSplitManagerTest : public testing_support::PluginInHost {
  protected:
    void SetUp() override {
        PluginInHost::SetUp();
        server = testing_support::StartEmbeddedLiveSplit(*host);
    }
    // The lines the server read from index `from` on.
    std::vector<std::string> LinesFrom(std::size_t from) const {
        std::vector<std::string> lines;
        const auto received = server->received();
        for (std::size_t i = from; i < received.size(); ++i) {
            lines.push_back(received[i].line);
        }
        return lines;
    }

    // Ticks, a little apart in real time, while going() holds, at most `limit` times; true when
    // it no longer holds.
    template <typename Going>
    bool TickWhile(int limit, Going going) {
        for (int i = 0; i < limit && going(); ++i) {
            ticks(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return !going();
    }

    std::unique_ptr<livesplit::LiveSplitServer> server;
};

// A control word sent after a reconnection, before any tick: LiveSplit first hears where the
// run's game time stands, then the word.
TEST_F(LiveSplitManagerTest, ControlWordRightAfterAReconnectionFollowsTheRunsGameTime) {
    struct Case {
        const char* command;
        const char* word;
    };
    constexpr Case kCases[] = {
        {"speedrun_livesplit_skipsplit", "skipsplit"},
        {"speedrun_livesplit_undosplit", "unsplit"},
        {"speedrun_livesplit_pause", "pause"},
        {"speedrun_livesplit_resume", "resume"},
    };
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("sim_map lighthouse");
    run("sim_tick 10");
    run("speedrun_livesplit_start");
    run("sim_wait 1");
    run("speedrun_livesplit_split");
    run("expect livesplit starttimer,split");
    for (const auto& [command, word] : kCases) {
        SCOPED_TRACE(word);
        run("sim_wait 0.5");
        run("speedrun_livesplit_disconnect");
        run("expect log Successfully disconnected");
        server->settle();
        const std::size_t before = server->received().size();
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        run(command);
        run(std::string("expect livesplit ") + word);
        std::vector<std::string> lines;
        for (const auto& line : LinesFrom(before)) {
            if (line.rfind("get", 0) != 0 && line != "ping") {
                lines.push_back(line);
            }
        }
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "pausegametime");
        EXPECT_EQ(lines[1].rfind("setgametime ", 0), 0u) << lines[1];
        EXPECT_EQ(lines[2], word);
    }
}

// LiveSplit started afresh mid-run (closed and opened again): once it says it is not running,
// the attempt the run's game time belonged to is gone, and the new LiveSplit hears no game time
// (a pause of its game time would carry over into the runner's next attempt).
TEST_F(LiveSplitManagerTest, AFreshLiveSplitAfterAReconnectionGetsNoGameTime) {
    const unsigned short port = server->port();
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("sim_map lighthouse");
    run("sim_tick 10");
    run("speedrun_livesplit_start");
    run("sim_wait 1");
    run("expect livesplit starttimer");
    const auto connected = [this] { return LiveSplitManager::Get(plugin.get()).IsConnected(); };
    server.reset();
    EXPECT_TRUE(TickWhile(1000, connected));
    server = testing_support::StartEmbeddedLiveSplit(*host, port);
    EXPECT_TRUE(TickWhile(2000, [&] { return !connected(); }));
    // Ticks go on while LiveSplit answers, and well after.
    TickWhile(120, [] { return true; });
    run("speedrun_livesplit_split");
    run("expect livesplit split");
    std::vector<std::string> gameTime;
    for (const auto& line : LinesFrom(0)) {
        if (livesplit::isGameTimeLine(line)) {
            gameTime.push_back(line);
        }
    }
    EXPECT_EQ(gameTime, std::vector<std::string>{});
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::NotRunning);
}

// Paused and resumed with LiveSplit's own hotkey, 2 s apart: the plugin hears of each within a
// tenth of a second or so, and the paused time does not count in game time either.
TEST_F(LiveSplitManagerTest, AHandPauseInLiveSplitStopsTheRunsGameTimeToo) {
    run("speedrun_livesplit_connect");
    run("expect log Successfully connected");
    run("sim_map lighthouse");
    run("sim_tick 10");
    run("speedrun_livesplit_start");
    TickWhile(120, [] { return true; });
    ASSERT_TRUE(server->pressHotkey("pause"));
    TickWhile(240, [] { return true; });
    ASSERT_TRUE(server->pressHotkey("pause"));
    TickWhile(120, [] { return true; });
    run("speedrun_livesplit_split");
    run("expect livesplit starttimer,split");
    server->settle();
    const auto gameTime = server->gameTime();
    ASSERT_TRUE(gameTime.has_value());
    // 2 s of play, give or take the ticks it took to hear of the pause and the resume.
    EXPECT_NEAR(livesplit::toSeconds(*gameTime), 2.0, 0.25);
}

}  // namespace
