// The real plugin library loaded and closed by the host: nothing of it may outlive the close.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BuiltLibrary.h"
#include "EmbeddedLiveSplit.h"
#include "HostFixture.h"
#include "ProcessCounts.h"
#include "RawServer.h"
#include "StalledListener.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

using testing_support::OpenHandleCount;
using testing_support::ThreadCount;

class LibraryUnload : public testing_support::HostFixture {
  protected:
    LibraryUnload() {
        host->setPluginLibrary("splitwright", testing_support::BuiltLibrary("splitwright"));
        // A sanitizer's runtime starts helper threads of its own with the first thread.
        std::thread([] {}).join();
    }
    // Loads the library once to point its LiveSplit setting at port; the host saves the
    // setting, so every later load connects there.
    void SaveLiveSplitPort(unsigned short port) {
        run("plugin load splitwright");
        testing_support::UseLiveSplitPort(*host, port);
        run("plugin unload splitwright");
    }
};

TEST_F(LibraryUnload, ClosingTheLibraryDuringAPendingConnectEndsQuietly) {
    testing_support::StalledListener stalled;
    ASSERT_TRUE(stalled.stalled());
    const std::size_t threadsBefore = ThreadCount();
    run("plugin load splitwright");
    testing_support::UseLiveSplitPort(*host, stalled.port());
    run("speedrun_livesplit_connect");
    EXPECT_GT(ThreadCount(), threadsBefore) << "a worker waits for the connect";
    const std::size_t logBefore = host->log().size();
    run("plugin unload splitwright");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ThreadCount(), threadsBefore);
    const auto entries = host->log().entries();
    for (std::size_t i = logBefore; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].find("LiveSplit:"), std::string::npos) << entries[i];
    }
}

TEST_F(LibraryUnload, SoakLoadUnloadAndConnectCyclesLeaveNothingBehind) {
    livesplit::LiveSplitServer::Options options;
    options.port = 0;
    livesplit::LiveSplitServer server(options);
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    SaveLiveSplitPort(server.port());
    const std::size_t threadsBefore = ThreadCount();
    const std::size_t descriptorsBefore = OpenHandleCount();
    for (int cycle = 0; cycle < 200; ++cycle) {
        run("plugin load splitwright");
        run("sim_tick");
        run("plugin unload splitwright");
    }
    EXPECT_EQ(ThreadCount(), threadsBefore);
    EXPECT_EQ(OpenHandleCount(), descriptorsBefore);

    run("plugin load splitwright");
    for (int cycle = 0; cycle < 200; ++cycle) {
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        run("speedrun_livesplit_disconnect");
        run("expect log Successfully disconnected");
    }
    run("plugin unload splitwright");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ThreadCount(), threadsBefore);
    EXPECT_EQ(OpenHandleCount(), descriptorsBefore);
}

// The overlay draws on a thread of its own, as a windowed host's does, while the game thread
// loads, ticks and unloads: an unload that has to wait for a frame runs at the end of the game's
// next callbacks, and no copy of the plugin's hooks may outlive the library closed there.
TEST_F(LibraryUnload, SoakLoadUnloadWhileTheOverlayDrawsOnItsOwnThread) {
    run("sim_map test");
    std::atomic<bool> stop{false};
    std::atomic<int> frames{0};
    std::thread overlay([&] {
        while (!stop) {
            host->drawFrame();
            ++frames;
        }
    });
    for (int cycle = 0; cycle < 100; ++cycle) {
        run("plugin load splitwright");
        run("sim_tick");
        run("plugin unload splitwright");
        for (int tick = 0; tick < 10000 && host->isLoaded("splitwright"); ++tick) {
            run("sim_tick");
        }
        ASSERT_FALSE(host->isLoaded("splitwright")) << "cycle " << cycle;
    }
    stop = true;
    overlay.join();
    EXPECT_GT(frames.load(), 0);
}

// The library closed with a worker still busy: half the cycles with a connect that never
// completes, half with a connection whose server never reads the splits sent just before.
// On Windows the library's own unload must never wait for a thread, or the game hangs.
TEST_F(LibraryUnload, SoakUnloadWithAWorkerBusyLeavesNothingBehind) {
    const std::size_t threadsBefore = ThreadCount();
    {
        testing_support::StalledListener stalled;
        ASSERT_TRUE(stalled.stalled());
        SaveLiveSplitPort(stalled.port());
        for (int cycle = 0; cycle < 100; ++cycle) {
            run("plugin load splitwright");
            run("speedrun_livesplit_connect");
            run("plugin unload splitwright");
        }
    }
    {
        testing_support::RawServer deaf(0, false);
        SaveLiveSplitPort(deaf.port());
        for (int cycle = 0; cycle < 100; ++cycle) {
            run("plugin load splitwright");
            run("speedrun_livesplit_connect");
            run("expect log Successfully connected");
            for (int split = 0; split < 20; ++split) {
                run("speedrun_livesplit_split");
            }
            run("plugin unload splitwright");
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ThreadCount(), threadsBefore);
}

}  // namespace
