// The real plugin library loaded and closed by the host: nothing of it may outlive the close.
#include <dirent.h>
#include <gtest/gtest.h>

#include <thread>

#include "HostFixture.h"
#include "StalledListener.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

std::size_t EntriesIn(const char* folder) {
    std::size_t count = 0;
    if (DIR* dir = opendir(folder)) {
        while (readdir(dir) != nullptr) {
            ++count;
        }
        closedir(dir);
    }
    return count;
}

std::size_t Threads() {
    return EntriesIn("/proc/self/task");
}
std::size_t OpenDescriptors() {
    return EntriesIn("/proc/self/fd");
}

class LibraryUnload : public testing_support::HostFixture {
  protected:
    LibraryUnload() {
        host->setPluginLibrary("splitwright", SPLITWRIGHT_PLUGIN_PATH);
        // A sanitizer's runtime starts helper threads of its own with the first thread.
        std::thread([] {}).join();
    }
};

TEST_F(LibraryUnload, ClosingTheLibraryDuringAPendingConnectEndsQuietly) {
    testing_support::StalledListener stalled(16834);
    ASSERT_TRUE(stalled.stalled());
    const std::size_t threadsBefore = Threads();
    run("plugin load splitwright");
    run("speedrun_livesplit_connect");
    EXPECT_GT(Threads(), threadsBefore) << "a worker waits for the connect";
    const std::size_t logBefore = host->log().size();
    run("plugin unload splitwright");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Threads(), threadsBefore);
    const auto entries = host->log().entries();
    for (std::size_t i = logBefore; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].find("LiveSplit:"), std::string::npos) << entries[i];
    }
}

TEST_F(LibraryUnload, SoakLoadUnloadAndConnectCyclesLeaveNothingBehind) {
    livesplit::LiveSplitServer server(livesplit::LiveSplitServer::Options{});
    std::string error;
    ASSERT_TRUE(server.start(&error)) << error;
    const std::size_t threadsBefore = Threads();
    const std::size_t descriptorsBefore = OpenDescriptors();
    for (int cycle = 0; cycle < 200; ++cycle) {
        run("plugin load splitwright");
        run("sim_tick");
        run("plugin unload splitwright");
    }
    EXPECT_EQ(Threads(), threadsBefore);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);

    run("plugin load splitwright");
    for (int cycle = 0; cycle < 200; ++cycle) {
        run("speedrun_livesplit_connect");
        run("expect log Successfully connected");
        run("speedrun_livesplit_disconnect");
        run("expect log Successfully disconnected");
    }
    run("plugin unload splitwright");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(Threads(), threadsBefore);
    EXPECT_EQ(OpenDescriptors(), descriptorsBefore);
}

}  // namespace
