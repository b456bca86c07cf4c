// The client against real sockets on the loopback.
#include "livesplit/LiveSplitClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "RawServer.h"
#include "StalledListener.h"

namespace {

// Collects reports, which arrive on worker threads for completions.
class Reports {
  public:
    ResultCallback callback() {
        return [this](bool success, std::string message) {
            std::lock_guard lock(mutex_);
            items_.push_back({success, std::move(message)});
            changed_.notify_all();
        };
    }
    // Waits up to five seconds for the count to reach n, then returns everything so far.
    std::vector<std::pair<bool, std::string>> waitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return items_.size() >= n; });
        return items_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::pair<bool, std::string>> items_;
};

constexpr const char* kNotConnected =
    "A connection must be established to the LiveSplit Server before a message can be sent.";

TEST(LiveSplitClientTest, ConnectSendsWholeLinesAndDisconnects) {
    testing_support::RawServer server;
    LiveSplitClient client;
    Reports reports;
    client.Connect("127.0.0.1", server.portText(), reports.callback());
    auto got = reports.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0],
              std::make_pair(true, std::string("Successfully connected to the LiveSplit Server.")));
    EXPECT_TRUE(client.IsConnected());
    EXPECT_FALSE(client.IsConnecting());

    client.Send("starttimer", reports.callback());
    client.Send("split", reports.callback());
    EXPECT_EQ(server.waitForBytes(17), "starttimer\r\nsplit\r\n");
    got = reports.waitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[1].first && got[2].first);

    client.Connect("127.0.0.1", server.portText(), reports.callback());
    got = reports.waitFor(4);
    EXPECT_EQ(got[3].second,
              "A connection has already been established with the LiveSplit Server.");

    client.Disconnect(reports.callback());
    got = reports.waitFor(5);
    EXPECT_EQ(
        got[4],
        std::make_pair(true, std::string("Successfully disconnected from the LiveSplit Server.")));
    EXPECT_FALSE(client.IsConnected());
    client.Disconnect(reports.callback());
    EXPECT_EQ(reports.waitFor(6)[5].second,
              "A connection must be established with the LiveSplit Server before disconnecting.");
}

TEST(LiveSplitClientTest, NoServerListeningReportsTheFailureWithThePortLine) {
    unsigned short freePort = 0;
    {
        testing_support::RawServer probe;
        freePort = probe.port();
    }
    LiveSplitClient client;
    Reports reports;
    client.Connect("127.0.0.1", std::to_string(freePort), reports.callback());
    auto got = reports.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].first);
    EXPECT_EQ(got[0].second.rfind("Unable to connect to the LiveSplit Server: \"", 0), 0u);
    EXPECT_NE(
        got[0].second.find("\".\nMake sure the LiveSplit Server is running and open on port " +
                           std::to_string(freePort) + "."),
        std::string::npos);
    EXPECT_FALSE(client.IsConnected());
    EXPECT_FALSE(client.IsConnecting());
}

TEST(LiveSplitClientTest, CommandsWhileNotConnectedAreRefusedAndNeverSentLater) {
    testing_support::RawServer server;
    LiveSplitClient client;
    Reports reports;
    client.Send("split", reports.callback());
    EXPECT_EQ(reports.waitFor(1)[0], std::make_pair(false, std::string(kNotConnected)));
    client.Connect("127.0.0.1", server.portText(), reports.callback());
    reports.waitFor(2);
    client.Send("reset", reports.callback());
    EXPECT_EQ(server.waitForBytes(7), "reset\r\n");
    EXPECT_TRUE(reports.waitFor(3)[2].first);
}

TEST(LiveSplitClientTest, ResolutionFailureIsReportedAsAnError) {
    LiveSplitClient client;
    Reports reports;
    client.Connect("no-such-host.invalid", "16834", reports.callback());
    auto got = reports.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].second.rfind("Error while connecting to the LiveSplit Server: \"resolve: ", 0),
              0u)
        << got[0].second;
    EXPECT_FALSE(client.IsConnecting());
}

TEST(LiveSplitClientTest, ServerClosingItsEndIsKnownAtOnceAndDisconnectThenSucceeds) {
    auto server = std::make_unique<testing_support::RawServer>();
    Reports lost;
    Reports reports;
    LiveSplitClient client;
    client.SetConnectionLostCallback(lost.callback());
    client.Connect("127.0.0.1", server->portText(), reports.callback());
    reports.waitFor(1);
    server->closeAll();
    auto got = lost.waitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0],
              std::make_pair(false, std::string("The LiveSplit Server closed the connection.")));
    EXPECT_FALSE(client.IsConnected());

    client.Send("split", reports.callback());
    EXPECT_EQ(reports.waitFor(2)[1], std::make_pair(false, std::string(kNotConnected)));
    client.Disconnect(reports.callback());
    EXPECT_EQ(
        reports.waitFor(3)[2],
        std::make_pair(true, std::string("Successfully disconnected from the LiveSplit Server.")));
    server = std::make_unique<testing_support::RawServer>();
    client.Connect("127.0.0.1", server->portText(), reports.callback());
    EXPECT_TRUE(reports.waitFor(4)[3].first) << "ready to connect again";
    EXPECT_EQ(lost.waitFor(1).size(), 1u) << "one line for one outage";
}

// A server that reads slowly: the first line goes out in pieces, and the lines sent after it
// wait for the whole of it.
TEST(LiveSplitClientTest, ALaterCommandNeverOvertakesTheRestOfAnEarlierOne) {
    testing_support::RawServer server(0, false);
    Reports reports;
    LiveSplitClient client;
    client.Connect("127.0.0.1", server.portText(), reports.callback());
    reports.waitFor(1);
    const std::string large(8 * 1024 * 1024, 'x');
    client.Send(large, reports.callback());
    client.Send("split", reports.callback());
    client.Send("reset", reports.callback());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    server.startReading();
    const std::string expected = large + "\r\nsplit\r\nreset\r\n";
    const std::string received = server.waitForBytes(expected.size(), std::chrono::seconds(20));
    ASSERT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the lines arrived out of order";
    auto got = reports.waitFor(4);
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[2].second, "'split' message was successfully sent to the LiveSplit Server.");
    EXPECT_EQ(got[3].second, "'reset' message was successfully sent to the LiveSplit Server.");
    client.Disconnect(reports.callback());
}

// A frozen LiveSplit: it accepts and never reads, and its small window fills. The client is
// destroyed (the plugin unloaded) with sends blocked: it ends after its short flush wait
// instead of waiting for the server, and every line is reported exactly once, sent or not.
TEST(LiveSplitClientTest, DestroyedWithASendBlockedEndsAndReportsEveryLineOnce) {
    testing_support::RawServer server(0, false);
    Reports reports;
    constexpr std::size_t kLines = 2000;
    {
        LiveSplitClient client;
        client.Connect("127.0.0.1", server.portText(), reports.callback());
        reports.waitFor(1);
        const std::string line(8 * 1024, 'x');
        for (std::size_t i = 0; i < kLines; ++i) {
            client.Send(line, reports.callback());
        }
    }
    const auto got = reports.waitFor(1 + kLines);
    ASSERT_EQ(got.size(), 1 + kLines);
    std::size_t notSent = 0;
    for (std::size_t i = 1; i < got.size(); ++i) {
        if (!got[i].first) {
            ++notSent;
            const std::string& text = got[i].second;
            EXPECT_TRUE(
                text.find("was not sent to the LiveSplit Server: the plugin was unloaded") !=
                    std::string::npos ||
                text.rfind("Error while sending message '", 0) == 0)
                << text.substr(0, 200);
        }
    }
    EXPECT_GT(notSent, kLines / 2) << "16 MiB cannot have gone into a 64 KiB window";
}

// A LiveSplit that is slow at unload, not frozen: it reads nothing until a moment after the
// client is told to go, then everything. Lines still queued in the client go out in the time
// the client gives them, each reported sent, none lost.
TEST(LiveSplitClientTest, DestroyedWhileTheServerIsSlowSendsEveryQueuedLine) {
    testing_support::RawServer server(0, false);
    Reports reports;
    // 4 MiB: more than the system's buffers take while the server does not read (2 to 4 MiB on
    // Linux's loopback), so that lines wait in the client's own queue, and little enough to go
    // out in the client's time on a busy machine.
    constexpr std::size_t kLines = 128;
    const std::string line(32 * 1024, 'x');
    std::thread slowReader;
    {
        LiveSplitClient client;
        client.Connect("127.0.0.1", server.portText(), reports.callback());
        reports.waitFor(1);
        for (std::size_t i = 0; i < kLines; ++i) {
            client.Send(line, reports.callback());
        }
        client.Send("split", reports.callback());
        slowReader = std::thread([&server] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            server.startReading();
        });
    }
    slowReader.join();
    const std::size_t expected = kLines * (line.size() + 2) + 7;
    const std::string received = server.waitForBytes(expected, std::chrono::seconds(10));
    EXPECT_EQ(received.size(), expected);
    EXPECT_EQ(received.substr(received.size() > 7 ? received.size() - 7 : 0), "split\r\n");
    const auto got = reports.waitFor(2 + kLines);
    ASSERT_EQ(got.size(), 2 + kLines);
    for (std::size_t i = 1; i < got.size(); ++i) {
        ASSERT_TRUE(got[i].first) << "line " << i << ": " << got[i].second.substr(0, 200);
    }
    EXPECT_EQ(got.back().second, "'split' message was successfully sent to the LiveSplit Server.");
}

// Every length around the largest line the client puts together on its stack, so that a line
// one byte too long for it is neither cut nor written past the buffer (ASan builds see that).
TEST(LiveSplitClientTest, LinesAroundTheShortLineLimitArriveByteForByte) {
    testing_support::RawServer server;
    Reports reports;
    LiveSplitClient client;
    client.Connect("127.0.0.1", server.portText(), reports.callback());
    reports.waitFor(1);
    std::string expected;
    for (std::size_t length = 50; length <= 80; ++length) {
        std::string message = "setgametime ";
        for (std::size_t i = message.size(); i < length; ++i) {
            message += static_cast<char>('A' + (length + i) % 26);
        }
        ASSERT_TRUE(client.Send(message, reports.callback(), LiveSplitClient::Report::FailureOnly));
        expected += message + "\r\n";
    }
    const std::string received = server.waitForBytes(expected.size());
    EXPECT_EQ(received, expected);
    client.Disconnect(reports.callback());
    for (const auto& [success, message] : reports.waitFor(2)) {
        EXPECT_TRUE(success) << message;
    }
}

TEST(LiveSplitClientTest, DisconnectWhileASendIsPendingReportsDisconnectThenTheAbortedSend) {
    // A server that never reads: the window fills and a large write stays pending.
    testing_support::RawServer server(0, false);
    LiveSplitClient client;
    Reports reports;
    client.Connect("127.0.0.1", server.portText(), reports.callback());
    reports.waitFor(1);
    client.Send(std::string(16 * 1024 * 1024, 'x'), reports.callback());
    client.Disconnect(reports.callback());
    auto got = reports.waitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].second, "Successfully disconnected from the LiveSplit Server.");
    EXPECT_FALSE(got[2].first) << got[2].second.substr(0, 200);
    EXPECT_EQ(got[2].second.rfind("Error while sending message '", 0), 0u);
    EXPECT_FALSE(client.IsConnected());
}

}  // namespace

namespace {

TEST(LiveSplitClientPending, WhileConnectingEverythingIsRefusedAndDestructionReportsNothing) {
    testing_support::StalledListener stalled;
    ASSERT_TRUE(stalled.stalled()) << "the system accepted every connection";
    Reports reports;
    {
        LiveSplitClient client;
        client.Connect("127.0.0.1", stalled.portText(), reports.callback());
        EXPECT_TRUE(client.IsConnecting());
        client.Connect("127.0.0.1", stalled.portText(), reports.callback());
        client.Send("split", reports.callback());
        client.Disconnect(reports.callback());
        auto got = reports.waitFor(3);
        ASSERT_EQ(got.size(), 3u);
        EXPECT_EQ(got[0].second,
                  "Already attempting to establish a connection with the LiveSplit Server...");
        EXPECT_EQ(got[1].second,
                  "A message cannot be sent to the LiveSplit Server while attempting to establish "
                  "a connection...");
        EXPECT_EQ(got[2].second,
                  "Cannot disconnect from the LiveSplit Server while attempting to establish a "
                  "connection...");
        EXPECT_TRUE(client.IsConnecting()) << "the attempt goes on";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(reports.waitFor(3).size(), 3u) << "the pending connect reported after destruction";
}

}  // namespace

namespace {

// Collects answers, which arrive on the client's thread.
class Answers {
  public:
    AnswerCallback callback() {
        return [this](std::optional<std::string> answer) {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(answer));
            changed_.notify_all();
        };
    }
    std::vector<std::optional<std::string>> waitFor(
        std::size_t n, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return items_.size() >= n; });
        return items_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<std::string>> items_;
};

// LiveSplit 1.8.37 as far as its replies go: a line for each query it knows, nothing for any
// other line. With `counts`, it also knows getsplitcount, as a development build does.
testing_support::RawServer::Responder LiveSplitReplies(bool counts) {
    return [counts](const std::string& line) -> std::optional<std::string> {
        if (line == "getcurrenttimerphase") {
            return "Running";
        }
        if (line == "getsplitindex") {
            return "3";
        }
        if (line == "ping") {
            return "pong";
        }
        if (line == "getsplitcount" && counts) {
            return "11";
        }
        return std::nullopt;
    };
}

class LiveSplitClientAsk : public testing::Test {
  protected:
    void SetUp() override {
        client.Connect("127.0.0.1", server.portText(), reports.callback());
        ASSERT_TRUE(reports.waitFor(1).at(0).first);
    }
    testing_support::RawServer server;
    Reports reports;
    Answers answers;
    LiveSplitClient client;
};

// A query the server may not know is followed by a ping, whose pong tells "no reply" from a
// reply that is only late; a reply always goes to the query it answers.
TEST_F(LiveSplitClientAsk, EachReplyGoesToItsQueryAndAnUnknownQueryGetsNone) {
    for (const bool counts : {false, true}) {
        SCOPED_TRACE(counts ? "a server that knows getsplitcount" : "LiveSplit 1.8.37");
        server.answerWith(LiveSplitReplies(counts));
        Answers got;
        client.Ask("getcurrenttimerphase", got.callback());
        client.Ask("getsplitcount", got.callback(), LiveSplitClient::Known::MaybeUnknown);
        client.Send("split", reports.callback(), LiveSplitClient::Report::FailureOnly);
        client.Ask("getsplitindex", got.callback());
        const auto answers = got.waitFor(3);
        ASSERT_EQ(answers.size(), 3u);
        EXPECT_EQ(answers[0], std::optional<std::string>("Running"));
        EXPECT_EQ(answers[1], counts ? std::optional<std::string>("11") : std::nullopt);
        EXPECT_EQ(answers[2], std::optional<std::string>("3"));
    }
    EXPECT_EQ(server.bytes(),
              std::string("getcurrenttimerphase\r\ngetsplitcount\r\nping\r\nsplit\r\n"
                          "getsplitindex\r\n") +
                  "getcurrenttimerphase\r\ngetsplitcount\r\nping\r\nsplit\r\ngetsplitindex\r\n");
}

// A server that answers nothing: after the wait the query has no answer, and until the late
// reply comes nothing else is asked (it would be taken for the late one's). Once it has come,
// replies pair again.
TEST_F(LiveSplitClientAsk, ALateReplyCountsAsNoneAndIsNeverTakenForAnothersReply) {
    const auto asked = std::chrono::steady_clock::now();
    client.Ask("getsplitindex", answers.callback());
    auto got = answers.waitFor(1, std::chrono::seconds(10));
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], std::nullopt);
    EXPECT_GE(std::chrono::steady_clock::now() - asked, LiveSplitClient::kAnswerWait);

    EXPECT_FALSE(client.Ask("getcurrenttimerphase", answers.callback()));
    got = answers.waitFor(2);
    EXPECT_EQ(got.at(1), std::nullopt) << "answered at once";
    EXPECT_EQ(server.waitForBytes(100, std::chrono::milliseconds(100)), "getsplitindex\r\n");

    server.write("5\r\n");
    server.answerWith(LiveSplitReplies(false));
    std::size_t refused = 0;
    while (!client.Ask("getcurrenttimerphase", answers.callback()) && refused < 200) {
        ++refused;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    got = answers.waitFor(2 + refused + 1);
    ASSERT_EQ(got.size(), 2 + refused + 1);
    EXPECT_EQ(got.back(), std::optional<std::string>("Running")) << "not the late 5";
}

// Replies the plugin cannot use are no harm: an overlong line answers its query with nothing,
// a reply nobody asked for is dropped, and the next query is answered as usual. A connection that
// ends answers what it still waited for with nothing.
TEST_F(LiveSplitClientAsk, OverlongAndUnaskedRepliesAreDroppedAndAnEndedConnectionAnswersNothing) {
    server.write("nobody asked\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    server.answerWith([](const std::string& line) -> std::optional<std::string> {
        if (line == "getcurrentsplitname") {
            return std::string(LiveSplitClient::kLongestReply + 1, 'n');
        }
        return line == "getsplitindex" ? std::optional<std::string>("4") : std::nullopt;
    });
    client.Ask("getcurrentsplitname", answers.callback());
    client.Ask("getsplitindex", answers.callback());
    auto got = answers.waitFor(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], std::nullopt);
    EXPECT_EQ(got[1], std::optional<std::string>("4"));

    server.answerWith(nullptr);
    client.Ask("getcurrenttimerphase", answers.callback());
    server.closeAll();
    got = answers.waitFor(3);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[2], std::nullopt);
    EXPECT_FALSE(client.Ask("getsplitindex", answers.callback()));
    EXPECT_EQ(answers.waitFor(4).size(), 4u);
}

}  // namespace
