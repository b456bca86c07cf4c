// The link between two processes survives whatever the other side sends.
#include "netcode-plugin/NetcodeLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <asio.hpp>
#include <condition_variable>
#include <filesystem>
#include <fstream>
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
        // Opening a socket binds no path, so the probe leaves nothing behind. After a skip or a
        // failed assertion in SetUp, gtest does not run the test body, so no test has to cope with
        // a null link.
        probe.open(asio::local::stream_protocol(), unsupported);
        if (unsupported) {
            // Wine, for one, has no Unix sockets; Windows 10 and later do.
            GTEST_SKIP() << "this system has no Unix sockets: " << unsupported.message();
        }
        link = std::make_unique<netcode::NetcodeLink>(optionsFor(true));
        std::string error;
        ASSERT_TRUE(link->start(&error)) << error;
    }

    // Both ends use the same path: the listener is player 1, the joining side player 2. Links made
    // from these options also share log and frames, so a count of log lines covers both ends.
    netcode::NetcodeLink::Options optionsFor(bool listen) {
        netcode::NetcodeLink::Options options;
        options.listen = listen;
        options.address = path;
        options.localPlayerId = listen ? 1 : 2;
        // The tests never run an event loop for the link, so its callbacks can arrive on another
        // thread. They store under the mutex and then wake waitFor.
        options.log = [this](const std::string& line) {
            std::lock_guard lock(mutex);
            log.push_back(line);
            changed.notify_all();
        };
        options.onFrame = [this](const netcode::LinkFrame& frame) {
            // Introductions and farewells are left out, so a test that waits for frames to be
            // non-empty waits for a real message.
            if (frame.kind != netcode::LinkFrame::Kind::Message) {
                return;
            }
            std::lock_guard lock(mutex);
            frames.push_back(frame);
            changed.notify_all();
        };
        return options;
    }

    // A raw peer that has introduced itself as player id.
    asio::local::stream_protocol::socket introducedPeer(int id) {
        asio::local::stream_protocol::socket peer(context);
        peer.connect(asio::local::stream_protocol::endpoint(path));
        netcode::LinkFrame hello;
        hello.kind = netcode::LinkFrame::Kind::Hello;
        hello.playerId = id;
        asio::write(peer, asio::buffer(hello.encode() + "\n"));
        // Waiting for this line makes sure the link has taken the introduction before the test
        // goes on. A line already logged for the same id would satisfy the wait at once, so a test
        // uses a new id for each peer it introduces.
        const std::string line = "Netcode link: peer connected (player " + std::to_string(id) + ")";
        waitFor([&] { return std::count(log.begin(), log.end(), line) > 0; });
        return peer;
    }

    static std::string message(int id, const std::string& className, const std::string& content) {
        netcode::LinkFrame frame;
        frame.playerId = id;
        frame.className = className;
        frame.content = content;
        return frame.encode() + "\n";
    }

    // Waits up to five seconds for done(), checked under the lock.
    template <typename Done>
    bool waitFor(Done done) {
        std::unique_lock lock(mutex);
        // The predicate is tested before the first wait, so something that arrived earlier is not
        // missed, and after a timeout its last value is returned. It runs with the mutex held, so
        // it must read log and frames directly: calling logged() inside it would lock the same
        // mutex twice.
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
    // Members are destroyed in reverse order, so the link goes before the log, frames, condition
    // variable and mutex its callbacks use, and before the folder that holds its socket. Keep it
    // declared below them.
    std::unique_ptr<netcode::NetcodeLink> link;
    asio::io_context context;
};

TEST_F(NetcodeLinkTest, GarbageAndOverlongFramesAreDroppedAndGoodOnesStillArrive) {
    auto peer = introducedPeer(2);
    // The good message comes last in one write, so its arrival shows that the link read past
    // everything before it. The length 3 keeps the leading null byte, at which a plain literal
    // would end.
    const std::string bytes = "garbage line\n" + std::string(20000, 'x') + "\n" +
                              std::string("\x00\xff\n", 3) + message(2, "Splitwright", "Split");
    asio::write(peer, asio::buffer(bytes));

    ASSERT_TRUE(waitFor([&] { return !frames.empty(); }));
    EXPECT_EQ(frames.back().content, "Split");
    // The two malformed frames are the garbage line and the pair of bytes 00 and ff; the 20000
    // characters are counted apart, as overlong.
    EXPECT_EQ(logged("Netcode link: dropped a malformed frame from the peer"), 2);
    EXPECT_EQ(logged("Netcode link: dropped an overlong frame from the peer"), 1);
}

TEST_F(NetcodeLinkTest, PeerThatDisappearsIsNoticedAndLaterSendsAreDropped) {
    { auto peer = introducedPeer(2); }
    ASSERT_TRUE(waitFor([&] { return !link->connected(); }));
    // The peer's socket closed at the end of its block, so this send has nobody to go to and must
    // be logged instead of failing.
    link->send("Splitwright", "Split");
    EXPECT_TRUE(waitFor([&] {
        return std::find(log.begin(), log.end(), "Netcode link: no other player to send to") !=
               log.end();
    }));
}

TEST_F(NetcodeLinkTest, APeerSpeaksOnlyAsThePlayerItIntroducedItselfAs) {
    {
        // This peer sends a message without a hello first. The block closes its socket before the
        // introduced peer connects.
        asio::local::stream_protocol::socket stranger(context);
        stranger.connect(asio::local::stream_protocol::endpoint(path));
        asio::write(stranger, asio::buffer(message(2, "Splitwright", "Reset")));
        ASSERT_TRUE(waitFor([&] {
            return std::count(log.begin(), log.end(),
                              "Netcode link: dropped a message from a peer that has not "
                              "introduced itself") == 1;
        }));
    }
    auto peer = introducedPeer(2);
    netcode::LinkFrame again;
    again.kind = netcode::LinkFrame::Kind::Hello;
    again.playerId = 3;
    // Five frames in order: a message as player 3, a class name with a bracket, a second hello as
    // player 3, another message as player 3, and a good one. The fourth shows that the refused
    // hello did not change who the peer is, which is why two messages in the name of player 3 are
    // counted.
    const std::string bytes = message(3, "Splitwright", "Reset") +
                              message(2, "Splitwright][4", "Reset") + again.encode() + "\n" +
                              message(3, "Splitwright", "Start") +
                              message(2, "Splitwright", "Split");
    asio::write(peer, asio::buffer(bytes));
    ASSERT_TRUE(waitFor([&] { return !frames.empty(); }));
    // The lock is held to the end of the test, so the lines are counted directly; logged() would
    // lock the mutex again.
    std::lock_guard lock(mutex);
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(frames[0].content, "Split");
    EXPECT_EQ(frames[0].playerId, 2);
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Netcode link: dropped a message in the name of player 3 from player 2"),
              2);
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Netcode link: dropped a message whose class name holds a bracket"),
              1);
    EXPECT_EQ(std::count(log.begin(), log.end(),
                         "Netcode link: dropped a second introduction from the peer"),
              1);
}

TEST_F(NetcodeLinkTest, AReplacedPeerLeavingKeepsTheLivePeer) {
    auto older = introducedPeer(2);
    auto newer = introducedPeer(3);
    older.close();
    // The older peer's end arrives before anything the newer one sends after it.
    asio::write(newer, asio::buffer(message(3, "Splitwright", "Split")));
    ASSERT_TRUE(waitFor([&] { return !frames.empty(); }));
    EXPECT_TRUE(link->connected());
    // The send must reach the newer peer, which shows that the older one's end did not clear the
    // connection that replaced it.
    link->send("Splitwright", "Start");
    std::string received;
    asio::read_until(newer, asio::dynamic_buffer(received), "\n");  // the link's hello
    // read_until may take in more than one line, so only the hello is cut off. If the next line is
    // already in the buffer, the second read returns without waiting.
    received.erase(0, received.find('\n') + 1);
    asio::read_until(newer, asio::dynamic_buffer(received), "\n");
    auto frame = netcode::LinkFrame::decode(received.substr(0, received.find('\n')));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->content, "Start");
}

TEST_F(NetcodeLinkTest, TheJoiningSideSaysSoWhenItsSendsFindNoOneAfterTheListenerLeft) {
    netcode::NetcodeLink joining(optionsFor(false));
    std::string error;
    ASSERT_TRUE(joining.start(&error)) << error;
    ASSERT_TRUE(waitFor([&] { return link->connected(); }));
    // Destroying the listener is what the joining side has to notice. From here on only the
    // joining link can write to the shared log, so the single line expected below is its own.
    link.reset();
    ASSERT_TRUE(waitFor([&] { return !joining.connected(); }));
    joining.send("Splitwright", "Split");
    EXPECT_TRUE(waitFor([&] {
        return std::count(log.begin(), log.end(), "Netcode link: no other player to send to") == 1;
    }));
}

TEST_F(NetcodeLinkTest, TheSocketFileIsCreatedOnlyWhereNothingIsAndRemovedAtTheEnd) {
    ASSERT_TRUE(std::filesystem::is_socket(path));
    link.reset();
    EXPECT_FALSE(std::filesystem::exists(path));

    // A mistyped path names a file of the user's: it stays as it was.
    std::ofstream(path) << "notes";
    // The path now holds an ordinary file, so start must fail with a reason and leave it alone.
    link = std::make_unique<netcode::NetcodeLink>(optionsFor(true));
    std::string error;
    EXPECT_FALSE(link->start(&error));
    EXPECT_EQ(error, "cannot listen on " + path +
                         ": something is already there (remove it first if it is a socket left "
                         "by an earlier run)");
    // Destroying a link that never listened must not remove the file either; only the socket a
    // link created is its to delete.
    link.reset();
    std::ifstream kept(path);
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "notes");
}

}  // namespace
