// The link between two processes survives whatever the other side sends.
#include "netcode-plugin/NetcodeLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>
#include <condition_variable>
#include <mutex>

#include "TempDir.h"

namespace {

// A listening link on a Unix socket of its own, recording its log lines and frames, and a
// peer process played by a raw socket.
class NetcodeLinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        asio::local::stream_protocol::socket probe(context);
        std::error_code unsupported;
        probe.open(asio::local::stream_protocol(), unsupported);
        if (unsupported) {
            // Wine, for one, has no Unix sockets; Windows 10 and later do.
            GTEST_SKIP() << "this system has no Unix sockets: " << unsupported.message();
        }
        netcode::NetcodeLink::Options options;
        options.listen = true;
        options.address = path;
        options.localPlayerId = 1;
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex);
            log.push_back(line);
            changed.notify_all();
        };
        options.onFrame = [this](const netcode::LinkFrame& frame) {
            std::lock_guard lock(mutex);
            frames.push_back(frame);
            changed.notify_all();
        };
        link = std::make_unique<netcode::NetcodeLink>(options);
        std::string error;
        ASSERT_TRUE(link->start(&error)) << error;
    }

    // Waits up to five seconds for done(), checked under the lock.
    template <typename Done>
    bool waitFor(Done done) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(5), done);
    }
    long logged(const std::string& line) {
        std::lock_guard lock(mutex);
        return std::count(log.begin(), log.end(), line);
    }

    testing_support::TempDir dir;
    const std::string path = (dir.path() / "link.sock").string();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    std::vector<netcode::LinkFrame> frames;
    std::unique_ptr<netcode::NetcodeLink> link;
    asio::io_context context;
};

TEST_F(NetcodeLinkTest, GarbageAndOverlongFramesAreDroppedAndGoodOnesStillArrive) {
    asio::local::stream_protocol::socket peer(context);
    peer.connect(asio::local::stream_protocol::endpoint(path));
    netcode::LinkFrame good;
    good.playerId = 2;
    good.className = "Splitwright";
    good.content = "Split";
    const std::string bytes = "garbage line\n" + std::string(20000, 'x') + "\n" +
                              std::string("\x00\xff\n", 3) + good.encode() + "\n";
    asio::write(peer, asio::buffer(bytes));

    ASSERT_TRUE(waitFor([&] { return !frames.empty(); }));
    EXPECT_EQ(frames.back().content, "Split");
    EXPECT_EQ(logged("Netcode link: dropped a malformed frame from the peer"), 2);
    EXPECT_EQ(logged("Netcode link: dropped an overlong frame from the peer"), 1);
}

TEST_F(NetcodeLinkTest, PeerThatDisappearsIsNoticedAndLaterSendsAreDropped) {
    {
        asio::local::stream_protocol::socket peer(context);
        peer.connect(asio::local::stream_protocol::endpoint(path));
        waitFor([&] { return link->connected(); });
    }
    ASSERT_TRUE(waitFor([&] { return !link->connected(); }));
    link->send("Splitwright", "Split");
    EXPECT_TRUE(waitFor([&] {
        return std::find(log.begin(), log.end(), "Netcode link: no other player to send to") !=
               log.end();
    }));
}

}  // namespace
