// The stand-in server with several real clients on a loopback port of its own.
#include "livesplit-standin/LiveSplitServer.h"

#include <gtest/gtest.h>

#include <asio.hpp>
#include <thread>

namespace {

using livesplit::LiveSplitServer;

class Client {
  public:
    explicit Client(unsigned short port) : socket_(context_) {
        socket_.connect({asio::ip::make_address("127.0.0.1"), port});
    }
    void send(const std::string& bytes) { asio::write(socket_, asio::buffer(bytes)); }
    std::string readLine() {
        asio::read_until(socket_, buffer_, '\n');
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
    void SetUp() override {
        LiveSplitServer::Options options;
        options.port = 0;
        options.segments = 3;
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

}  // namespace
