// The stand-in server with several real clients on a loopback port of its own.
#include "livesplit-standin/LiveSplitServer.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <fstream>
#include <thread>

#include "TempDir.h"

namespace {

using livesplit::LiveSplitServer;

class Client {
  public:
    explicit Client(unsigned short port) : socket_(context_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    }
    void send(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }
    // A reply that does not come within 5 s reads as "(no reply)", so that a test of a missing
    // reply fails instead of waiting for ever.
    std::string readLine() {
        std::error_code error = asio::error::would_block;
        asio::async_read_until(
            socket_, buffer_, '\n',
            [&error](const std::error_code& read, std::size_t) { error = read; });
        context_.restart();
        context_.run_for(std::chrono::seconds(5));
        if (error == asio::error::would_block) {
            socket_.cancel();
            context_.restart();
            context_.run();
            return "(no reply)";
        }
        std::istream in(&buffer_);
        std::string line;
        std::getline(in, line);
        return line;
    }
    // True once the server has closed this connection.
    bool closedByServer() {
        std::error_code error;
        char byte;
        socket_.read_some(asio::buffer(&byte, 1), error);
        return error == asio::error::eof || error == asio::error::connection_reset;
    }

  private:
    asio::io_context context_;
    asio::ip::tcp::socket socket_;
    asio::streambuf buffer_;
};

class LiveSplitServerTest : public ::testing::Test {
  protected:
    void SetUp() override { start(livesplit::Release::V1_8_37); }
    // A new server of three segments on a free port, answering as that LiveSplit, on the
    // clock given (by default the wall clock).
    void start(livesplit::Release commands, std::function<double()> clock = {}) {
        server.reset();
        LiveSplitServer::Options options;
        options.port = 0;
        options.segments = 3;
        options.commands = commands;
        options.clock = std::move(clock);
        server = std::make_unique<LiveSplitServer>(options);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
    }
    std::unique_ptr<LiveSplitServer> server;
};

TEST_F(LiveSplitServerTest, ClientsShareOneTimerAndQueriesAnswerTheAsker) {
    Client first(server->port());
    Client second(server->port());
    first.send("starttimer\r\n");
    second.send("split\r\ngetsplitindex\r\n");
    EXPECT_EQ(second.readLine(), "1");
    first.send("getcurrenttimerphase\n");
    EXPECT_EQ(first.readLine(), "Running");
    std::vector<std::string> lines;
    for (const auto& received : server->received()) {
        lines.push_back(received.line);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"starttimer", "split", "getsplitindex",
                                               "getcurrenttimerphase"}));
}

// LiveSplit's server keeps every client, whatever it sends: control bytes, a byte order mark,
// a line without end. What is no command is ignored.
TEST_F(LiveSplitServerTest, ClientsAreKeptWhateverTheySend) {
    Client flooding(server->port());
    Client garbage(server->port());
    Client marked(server->port());
    flooding.send(std::string(3 * 4096, 'x') + "\nping\n");
    EXPECT_EQ(flooding.readLine(), "pong");
    const char garbageBytes[] = "\x00\x01split\n\x7fping\nping\n";
    garbage.send(std::string(garbageBytes, sizeof garbageBytes - 1));
    EXPECT_EQ(garbage.readLine(), "pong");
    marked.send("\xEF\xBB\xBFstarttimer\r\ngetcurrenttimerphase\r\n");
    EXPECT_EQ(marked.readLine(), "Running");
    EXPECT_EQ(server->splitIndex(), 0) << "a split behind control bytes is no split";
}

TEST_F(LiveSplitServerTest, ALineCutOffByTheClientClosingIsActedOn) {
    {
        Client leaving(server->port());
        leaving.send("starttimer");
    }
    Client staying(server->port());
    staying.send("ping\n");
    staying.readLine();
    for (int i = 0; i < 200 && server->phase() != livesplit::TimerPhase::Running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::Running);
}

// As LiveSplit's: a client that tries the IPv6 loopback first must fall back to IPv4.
TEST_F(LiveSplitServerTest, ListensOnIPv4Only) {
    asio::io_context context;
    asio::ip::tcp::socket socket(context);
    std::error_code error;
    socket.connect({asio::ip::make_address("::1"), server->port()}, error);
    EXPECT_TRUE(error);
}

TEST_F(LiveSplitServerTest, DroppedClientsLeaveTheRunGoing) {
    Client client(server->port());
    client.send("starttimer\npausegametime\nsetgametime 3.5\nping\n");
    EXPECT_EQ(client.readLine(), "pong");
    server->dropClients();
    EXPECT_TRUE(client.closedByServer());
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::Running);
    EXPECT_EQ(server->gameTime(), 35000000);
    Client again(server->port());
    again.send("getcurrentgametime\n");
    EXPECT_EQ(again.readLine(), "00:00:03.5000000");
}

TEST_F(LiveSplitServerTest, NewRunOfSegmentsStopsTheTimer) {
    start(livesplit::Release::Development);
    Client client(server->port());
    client.send("start\nping\n");
    EXPECT_EQ(client.readLine(), "pong");
    server->setSegments(5);
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::NotRunning);
    client.send("getsplitcount\n");
    EXPECT_EQ(client.readLine(), "5");
}

TEST_F(LiveSplitServerTest, AnUnknownLineIsIgnoredAndItsClientKept) {
    Client client(server->port());
    client.send("dance\r\ngettimerphase\r\n");
    EXPECT_EQ(client.readLine(), "NotRunning");
}

// Runners stop LiveSplit's server and start it again; the port must be free at once, even
// with a connection of the old server's still closing.
TEST_F(LiveSplitServerTest, StoppedAndStartedAgainOnTheSamePortAtOnce) {
    const unsigned short port = server->port();
    Client client(port);
    client.send("ping\n");
    EXPECT_EQ(client.readLine(), "pong");
    server.reset();
    EXPECT_TRUE(client.closedByServer());
    LiveSplitServer::Options options;
    options.port = port;
    server = std::make_unique<LiveSplitServer>(options);
    std::string error;
    ASSERT_TRUE(server->start(&error)) << error;
    Client again(port);
    again.send("ping\n");
    EXPECT_EQ(again.readLine(), "pong");
}

// LiveSplit's own hotkeys act on the timer that clients drive, in turn with their lines.
TEST_F(LiveSplitServerTest, HotkeysDriveTheTimerAsTheRunnerDoes) {
    Client client(server->port());
    const std::pair<const char*, const char*> presses[] = {
        {"split", "Running 0"},     {"split", "Running 1"}, {"undo", "Running 0"},
        {"skip", "Running 1"},      {"pause", "Paused 1"},  {"pause", "Running 1"},
        {"reset", "NotRunning -1"},
    };
    for (const auto& [hotkey, state] : presses) {
        SCOPED_TRACE(hotkey);
        ASSERT_TRUE(server->pressHotkey(hotkey));
        client.send("getcurrenttimerphase\ngetsplitindex\n");
        const std::string phase = client.readLine();
        EXPECT_EQ(phase + " " + client.readLine(), state);
    }
    EXPECT_FALSE(server->pressHotkey("start"));
    EXPECT_TRUE(server->received().size() == 2 * std::size(presses)) << "hotkeys are no lines";
}

// A server that answers nothing still acts on every line.
TEST_F(LiveSplitServerTest, WithRepliesOffQueriesGetNothingAndCommandsStillAct) {
    Client client(server->port());
    server->setReplies(false);
    client.send("getcurrenttimerphase\nping\nstarttimer\n");
    // A connection just made may not be accepted yet: settling cannot be relied on here.
    for (int i = 0; i < 500 && server->phase() != livesplit::TimerPhase::Running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::Running);
    server->setReplies(true);
    client.send("getsplitindex\n");
    EXPECT_EQ(client.readLine(), "0") << "nothing was answered while replies were off";
}

// What a line gets from each LiveSplit: its reply, or "" for none at all (LiveSplit logs an
// invalid command and says nothing). Every line is followed by a ping, so that a reply that
// should not come shows up where the pong should be.
struct Reply {
    const char* line;
    const char* in1_8_37;
    const char* inDevelopment;
};

constexpr Reply kReplies[] = {
    {"getsplitindex", "-1", "-1"},
    {"getcurrenttimerphase", "NotRunning", "NotRunning"},
    {"gettimerphase", "NotRunning", "NotRunning"},
    {"getsplitcount", "", "3"},
    {"getcurrentrealtime", "00:00:00", "00:00:00"},
    {"dance", "", ""},
    {"getsplitcount now", "", "3"},
    {"starttimer", "", ""},
    {"getcurrenttimerphase", "Running", "Running"},
    {"getsplitindex", "0", "0"},
    // A command of livesplit-core's that no LiveSplit has: it changes nothing either.
    {"initgametime", "", ""},
    {"split", "", ""},
    {"getsplitindex", "1", "1"},
    {"pause", "", ""},
    {"getcurrenttimerphase", "Paused", "Paused"},
    {"resume", "", ""},
    {"split", "", ""},
    {"split", "", ""},
    {"getcurrenttimerphase", "Ended", "Ended"},
    {"getsplitindex", "3", "3"},
    {"GETSPLITINDEX", "", ""},
};

class ReleaseReplies : public LiveSplitServerTest,
                       public ::testing::WithParamInterface<livesplit::Release> {};

TEST_P(ReleaseReplies, EachLineGetsWhatThatLiveSplitAnswers) {
    const bool development = GetParam() == livesplit::Release::Development;
    start(GetParam());
    Client client(server->port());
    for (const auto& reply : kReplies) {
        const std::string expected = development ? reply.inDevelopment : reply.in1_8_37;
        client.send(std::string(reply.line) + "\r\nping\r\n");
        if (!expected.empty()) {
            EXPECT_EQ(client.readLine(), expected) << reply.line;
        }
        EXPECT_EQ(client.readLine(), "pong") << "after " << reply.line;
    }
}

INSTANTIATE_TEST_SUITE_P(LiveSplit, ReleaseReplies,
                         ::testing::Values(livesplit::Release::V1_8_37,
                                           livesplit::Release::Development),
                         [](const auto& info) {
                             return info.param == livesplit::Release::V1_8_37 ? "Release1_8_37"
                                                                              : "Development";
                         });

// A server whose thread takes its time over every line, as on a busy machine.
class SlowServer : public LiveSplitServerTest {
  protected:
    void SetUp() override {
        start(livesplit::Release::V1_8_37, [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            return 1.0;
        });
    }
};

// settle returns once everything clients wrote has been acted on, however slowly the server
// acts: a connection not yet accepted, lines not yet read, lines read and still being acted on.
TEST_F(SlowServer, SettleWaitsUntilWhatClientsWroteIsActedOn) {
    Client first(server->port());
    first.send("starttimer\nsplit\n");
    server->settle(std::chrono::seconds(10));
    EXPECT_EQ(server->splitIndex(), 1);
    Client second(server->port());
    second.send("split\n");
    first.send("split\n");
    server->settle(std::chrono::seconds(10));
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::Ended);
    EXPECT_EQ(server->received().size(), 4u);
    server->settle(std::chrono::seconds(10));
    EXPECT_EQ(server->received().size(), 4u) << "settling with nothing to do changes nothing";
}

// settleReceived acts, before it returns, on what clients wrote on connections the server has
// accepted, however slowly the server acts, and a query it reads is answered.
TEST_F(SlowServer, SettleReceivedActsOnLinesOnAnAcceptedConnection) {
    Client client(server->port());
    server->settle(std::chrono::seconds(10));
    client.send("starttimer\nsplit\nsplit\n");
    server->settleReceived();
    EXPECT_EQ(server->splitIndex(), 2);
    client.send("split\ngetcurrenttimerphase\n");
    server->settleReceived();
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::Ended);
    EXPECT_EQ(client.readLine(), "Ended");
}

// A paced server leaves clients' lines to the host's settleReceived, which reads all that is
// there in one go, however much a tick wrote: more than one read takes, here.
TEST_F(LiveSplitServerTest, SettleReceivedOfAPacedServerReadsMoreThanOneReadTakes) {
    server.reset();
    LiveSplitServer::Options options;
    options.port = 0;
    options.paced = true;
    server = std::make_unique<LiveSplitServer>(options);
    std::string error;
    ASSERT_TRUE(server->start(&error)) << error;
    Client client(server->port());
    server->settle(std::chrono::seconds(10));
    std::string burst;
    constexpr std::size_t kLines = 600;  // 9,000 bytes
    for (std::size_t i = 0; i < kLines; ++i) {
        burst += "pausegametime\r\n";
    }
    client.send(burst);
    server->settleReceived();
    EXPECT_EQ(server->received().size(), kLines);
}

class SplitsFileRun : public LiveSplitServerTest {
  protected:
    std::filesystem::path write(const std::string& name, const std::string& text) {
        const auto path = dir.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    static std::string lss(const std::vector<std::string>& names) {
        std::string text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Run version=\"1.7.0\">"
            "<GameName>Test</GameName><Segments>";
        for (const auto& name : names) {
            text += "<Segment><Name>" + name + "</Name><Icon /></Segment>";
        }
        return text + "</Segments></Run>";
    }
    testing_support::TempDir dir;
};

// LiveSplit ends the run at the last segment of its splits file, however many splits the
// client still sends.
TEST_F(SplitsFileRun, TheRunEndsWhereTheFileSays) {
    std::string error;
    ASSERT_TRUE(
        server->openSplits(write("two.lss", lss({"Caf\xC3\xA9 &amp; Bar", "Tower"})), &error))
        << error;
    EXPECT_EQ(server->segmentNames(), (std::vector<std::string>{"Caf\xC3\xA9 & Bar", "Tower"}));
    Client client(server->port());
    client.send("starttimer\nsplit\ngetsplitindex\n");
    EXPECT_EQ(client.readLine(), "1");
    client.send("split\ngetcurrenttimerphase\nsplit\ngetsplitindex\n");
    EXPECT_EQ(client.readLine(), "Ended");
    EXPECT_EQ(client.readLine(), "2");
    const std::string table = server->table();
    EXPECT_NE(table.find("Caf\xC3\xA9 & Bar"), std::string::npos) << table;
    EXPECT_NE(table.find("Tower"), std::string::npos) << table;
    server->setSegments(4);
    EXPECT_TRUE(server->segmentNames().empty()) << "a run of segments has no names";
}

TEST_F(SplitsFileRun, AFileThatCannotBeOpenedChangesNothing) {
    struct Bad {
        const char* name;
        std::string text;
        const char* says;
    };
    const Bad bad[] = {
        {"not-xml.lss", "<Run><Segments>", "is not XML"},
        {"layout.lsl", "<Layout><Segments><Segment><Name>A</Name></Segment></Segments></Layout>",
         "not a LiveSplit splits file"},
        {"empty.lss", lss({}), "has no segments"},
        {"blank.lss", "", "is not XML"},
    };
    Client client(server->port());
    client.send("starttimer\nsplit\nping\n");
    EXPECT_EQ(client.readLine(), "pong");
    for (const auto& file : bad) {
        std::string error;
        const auto path = write(file.name, file.text);
        EXPECT_FALSE(server->openSplits(path, &error)) << file.name;
        EXPECT_NE(error.find(file.name), std::string::npos) << error;
        EXPECT_NE(error.find(file.says), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(server->openSplits(dir.path() / "missing.lss", &error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
    EXPECT_NE(error.find("missing.lss"), std::string::npos) << error;
    EXPECT_EQ(server->phase(), livesplit::TimerPhase::Running);
    EXPECT_EQ(server->splitIndex(), 1);
    EXPECT_TRUE(server->segmentNames().empty());
}

}  // namespace
