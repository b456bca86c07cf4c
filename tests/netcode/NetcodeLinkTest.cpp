// The link between two processes survives whatever the other side sends.
#include "netcode-plugin/NetcodeLink.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <condition_variable>
#include <mutex>

#include "TempDir.h"

namespace {

TEST(NetcodeLinkTest, GarbageAndOverlongFramesAreDroppedAndGoodOnesStillArrive) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "link.sock").string();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    std::vector<netcode::LinkFrame> frames;
    netcode::NetcodeLink::Options options;
    options.listen = true;
    options.address = path;
    options.localPlayerId = 1;
    options.log = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        log.push_back(line);
        changed.notify_all();
    };
    options.onFrame = [&](const netcode::LinkFrame& frame) {
        std::lock_guard lock(mutex);
        frames.push_back(frame);
        changed.notify_all();
    };
    netcode::NetcodeLink link(options);
    std::string error;
    ASSERT_TRUE(link.start(&error)) << error;

    asio::io_context context;
    asio::local::stream_protocol::socket peer(context);
    peer.connect(asio::local::stream_protocol::endpoint(path));
    netcode::LinkFrame good;
    good.playerId = 2;
    good.className = "Splitwright";
    good.content = "Split";
    const std::string bytes = "garbage line\n" + std::string(20000, 'x') + "\n" +
                              std::string("\x00\xff\n", 3) + good.encode() + "\n";
    asio::write(peer, asio::buffer(bytes));

    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return !frames.empty(); }));
    EXPECT_EQ(frames.back().content, "Split");
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "Netcode link: dropped a malformed frame from the peer"),
        2);
    EXPECT_EQ(
        std::count(log.begin(), log.end(), "Netcode link: dropped an overlong frame from the peer"),
        1);
}

TEST(NetcodeLinkTest, PeerThatDisappearsIsNoticedAndLaterSendsAreDropped) {
    testing_support::TempDir dir;
    const std::string path = (dir.path() / "gone.sock").string();
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> log;
    netcode::NetcodeLink::Options options;
    options.listen = true;
    options.address = path;
    options.log = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        log.push_back(line);
        changed.notify_all();
    };
    netcode::NetcodeLink link(options);
    std::string error;
    ASSERT_TRUE(link.start(&error)) << error;
    {
        asio::io_context context;
        asio::local::stream_protocol::socket peer(context);
        peer.connect(asio::local::stream_protocol::endpoint(path));
        std::unique_lock lock(mutex);
        changed.wait_for(lock, std::chrono::seconds(5), [&] { return link.connected(); });
    }
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] { return !link.connected(); }));
    lock.unlock();
    link.send("Splitwright", "Split");
    lock.lock();
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(5), [&] {
        return std::find(log.begin(), log.end(), "Netcode link: no other player to send to") !=
               log.end();
    }));
}

}  // namespace
