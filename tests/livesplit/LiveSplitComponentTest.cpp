// The LiveSplit console commands and tab, against the stand-in server on a port of its own.
#include "livesplit/LiveSplitComponent.h"

#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "EmbeddedLiveSplit.h"
#include "OverlayInput.h"
#include "PluginInHost.h"
#include "RawServer.h"
#include "StalledListener.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class LiveSplitComponentTest : public testing_support::PluginInHost {
  protected:
    void SetUp() override {
        PluginInHost::SetUp();
        server = testing_support::StartEmbeddedLiveSplit(*host);
    }
    // Uses attempt and drops its result, because a test may end with no connection left to close.
    void TearDown() override { attempt("speedrun_livesplit_disconnect"); }

    void connect() {
        run("speedrun_livesplit_connect");
        // A word sent while the attempt is still going on is refused, so this line has to be in
        // the log before a caller sends one.
        run("expect log LiveSplit: Successfully connected to the LiveSplit Server.");
    }

    std::unique_ptr<livesplit::LiveSplitServer> server;
};

TEST_F(LiveSplitComponentTest, TenCommandsAreRegisteredInOrder) {
    const auto names = host->notifiers().namesOwnedBy(host->ownerOf("splitwright"));
    const std::vector<std::string> expected = {
        "speedrun_livesplit_connect",      "speedrun_livesplit_disconnect",
        "speedrun_livesplit_startorsplit", "speedrun_livesplit_start",
        "speedrun_livesplit_pause",        "speedrun_livesplit_resume",
        "speedrun_livesplit_reset",        "speedrun_livesplit_split",
        "speedrun_livesplit_skipsplit",    "speedrun_livesplit_undosplit"};
    ASSERT_GE(names.size(), expected.size());
    std::vector<std::string> livesplit;
    // The filter keeps the order of registration and drops the plugin's other names, so those can
    // be added anywhere without upsetting the comparison.
    for (const auto& name : names) {
        if (name.starts_with("speedrun_livesplit_")) {
            livesplit.push_back(name);
        }
    }
    // Comparing whole vectors checks order and number together: an eleventh name with this prefix
    // fails as surely as a missing one.
    EXPECT_EQ(livesplit, expected);
}

TEST_F(LiveSplitComponentTest, CommandsPutTheirWordsOnTheWireAndExtraWordsAreIgnored) {
    connect();
    run("speedrun_livesplit_start");
    run("speedrun_livesplit_split now please");
    run("speedrun_livesplit_undosplit");
    run("speedrun_livesplit_startorsplit");
    run("speedrun_livesplit_skipsplit");
    run("speedrun_livesplit_pause");
    run("speedrun_livesplit_resume");
    run("speedrun_livesplit_reset");
    // The wire words are not the command names: start goes out as starttimer and undosplit as
    // unsplit. The words after split are gone by now.
    run("expect livesplit starttimer,split,unsplit,startorsplit,skipsplit,pause,resume,reset");
    // The closing reset leaves the timer without an attempt, which goes with split index -1.
    run("expect timer NotRunning -1");
    run("expect log LiveSplit: 'unsplit' message was successfully sent to the LiveSplit Server.");
}

TEST_F(LiveSplitComponentTest, CommandWhileNotConnectedIsRefusedWithItsStatusLine) {
    run("speedrun_livesplit_split");
    run("expect log LiveSplit: A connection must be established to the LiveSplit Server before a "
        "message can be sent.");
    connect();
    // A dash stands for no words at all. The refused split was dropped, not kept back and sent
    // once the connection came up.
    run("expect livesplit -");
}

TEST_F(LiveSplitComponentTest, TabShowsOneControlSetForTheConnectionState) {
    run("ui_open");
    // Start belongs to the connected set, so before connecting there is nothing to click and the
    // attempt has to fail.
    EXPECT_FALSE(attempt("ui_click LiveSplit Controls/Start").ok);
    run("ui_click LiveSplit Controls/Connect");
    run("expect log Successfully connected");
    // The sets replace each other: once connected, Connect is gone.
    EXPECT_FALSE(attempt("ui_click LiveSplit Controls/Connect").ok);
    run("ui_click LiveSplit Controls/Start");
    run("ui_click LiveSplit Controls/Split");
    run("ui_click LiveSplit Controls/Skip Split");
    run("ui_click LiveSplit Controls/Undo Split");
    run("ui_click LiveSplit Controls/Pause");
    run("ui_click LiveSplit Controls/Resume");
    run("ui_click LiveSplit Controls/Reset");
    run("expect livesplit starttimer,split,skipsplit,unsplit,pause,resume,reset");
    run("ui_click LiveSplit Controls/Disconnect");
    run("expect log Successfully disconnected");
    // This click works only if disconnecting brought the first set of controls back.
    run("ui_click LiveSplit Controls/Connect");
}

TEST_F(LiveSplitComponentTest, TabShowsTheStatusMessageOfEveryTransition) {
    const auto shows = [this](const std::string& status) {
        run("expect ui_text Status Message: " + status);
    };
    run("ui_open");
    run("ui_tab LiveSplit Controls");
    run("expect ui_text Not Connected");
    connect();
    run("expect ui_text Connected");
    shows("Successfully connected to the LiveSplit Server.");
    run("speedrun_livesplit_split");
    // The log line comes first, so the tab is read only after the send has been reported.
    run("expect log 'split' message was successfully sent");
    shows("'split' message was successfully sent to the LiveSplit Server.");
    run("speedrun_livesplit_disconnect");
    run("expect log Successfully disconnected");
    shows("Successfully disconnected from the LiveSplit Server.");
    connect();
    // Destroying the server ends the connection from the far side, which gives a different status
    // from the disconnect command.
    server.reset();
    run("expect log LiveSplit: The LiveSplit Server closed the connection.");
    shows("The LiveSplit Server closed the connection.");
    run("expect ui_text Not Connected");
    // Nothing listens on the port any more, so this attempt fails. The checks stop at the colon
    // and leave the reason after it open.
    run("speedrun_livesplit_connect");
    run("expect log LiveSplit: Unable to connect to the LiveSplit Server: ");
    shows("Unable to connect to the LiveSplit Server: ");
    // A search by rfind from position 0 can match only at the very beginning, so 0 means the error
    // starts with this text. The status now reads "Unable to connect", so a check for
    // "Successfully" must fail; if it passed, the checks above would prove nothing.
    EXPECT_EQ(
        attempt("expect ui_text Status Message: Successfully")
            .error.rfind(
                "expect ui_text: the window does not show \"Status Message: Successfully\"", 0),
        0u)
        << "the check fails when the text is not drawn";
}

TEST_F(LiveSplitComponentTest, ALongStatusMessageWrapsInsideTheWindow) {
    run("ui_open");
    run("ui_tab LiveSplit Controls");
    connect();
    run("speedrun_livesplit_split");
    run("expect ui_text 'split' message was successfully sent to the LiveSplit Server.");
    testing_support::OverlayInput input{*host};
    // The frame is drawn with the long message already showing, so the measurement below takes it
    // in.
    input.frame();
    EXPECT_LE(input.overflow("Splitwright"), 0.0f);
}

TEST_F(LiveSplitComponentTest, TabFieldsSetWhereTheNextConnectGoes) {
    run("ui_open");
    run("ui_tab LiveSplit Controls");
    // Ports end at 65535, so 70000 is refused. The setting keeps the server's port and the field
    // goes back to showing it, which the next checks confirm.
    run("ui_input LiveSplit Controls/Port 70000");
    run("expect log is not a valid");
    run("expect cvar speedrun_livesplit_port " + std::to_string(server->port()));
    run("expect ui_text { " + std::to_string(server->port()) + " } Port");
    run("ui_input LiveSplit Controls/Host 127.0.0.1");
    run("expect cvar speedrun_livesplit_host 127.0.0.1");
    run("ui_check LiveSplit Controls/Reconnect Automatically off");
    run("expect cvar speedrun_livesplit_keep_connected 0");
    // Connects with what the fields left behind: the typed host and the port that survived the bad
    // input.
    run("ui_click LiveSplit Controls/Connect");
    run("expect log LiveSplit: Successfully connected to the LiveSplit Server.");
    run("ui_check LiveSplit Controls/Reconnect Automatically on");
    run("expect cvar speedrun_livesplit_keep_connected 1");
}

// A server that answers nothing, as some programs that take LiveSplit's commands do: the plugin's
// questions go unanswered, and every other line goes out as it would anyway.
class OutsideServerTest : public testing_support::PluginInHost {
  protected:
    // What the server received, less the plugin's questions, once it reached `size` bytes (or
    // after `limit`).
    static std::string TimerLines(const testing_support::RawServer& server, std::size_t size,
                                  std::chrono::milliseconds limit = std::chrono::seconds(2)) {
        // The steady clock keeps the limit right even if the system time is changed during the
        // wait.
        const auto until = std::chrono::steady_clock::now() + limit;
        for (;;) {
            std::string lines;
            // Each pass reads everything received so far from the beginning, so no state has to be
            // carried between passes.
            std::istringstream in(server.bytes());
            // getline cuts at the line feed and leaves the carriage return in the line, so adding
            // a line feed below restores the \r\n that callers compare with.
            for (std::string line; std::getline(in, line);) {
                if (line.rfind("get", 0) != 0 && line.rfind("ping", 0) != 0) {
                    lines += line + "\n";
                }
            }
            // The size is a minimum: extra lines that have already arrived are returned too and
            // spoil the caller's comparison. When time runs out the caller gets what there is, so
            // a missing line shows up as a difference and not as a hang.
            if (lines.size() >= size || std::chrono::steady_clock::now() >= until) {
                return lines;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
};

// With game time off, the wire carries the timer words alone, however the game ticks.
TEST_F(OutsideServerTest, CommandsPutExactlyTheirLinesOnTheWire) {
    testing_support::RawServer server;
    testing_support::UseLiveSplitPort(*host, server.port());
    run("speedrun_livesplit_gametime 0");
    run("sim_map test");
    run("speedrun_livesplit_connect");
    run("expect log LiveSplit: Successfully connected to the LiveSplit Server.");
    run("speedrun_livesplit_start");
    run("sim_tick 30");
    run("speedrun_livesplit_split");
    run("speedrun_livesplit_undosplit");
    run("speedrun_livesplit_startorsplit");
    run("sim_tick 30");
    run("speedrun_livesplit_reset");
    const std::string expected = "starttimer\r\nsplit\r\nunsplit\r\nstartorsplit\r\nreset\r\n";
    EXPECT_EQ(TimerLines(server, expected.size()), expected);
    run("sim_tick 30");
    // One byte more than expected is never reached if the server hears nothing new, so this call
    // waits the full 100 ms and gives a stray line time to arrive.
    EXPECT_EQ(TimerLines(server, expected.size() + 1, std::chrono::milliseconds(100)), expected);
    run("speedrun_livesplit_disconnect");
    run("expect log LiveSplit: Successfully disconnected from the LiveSplit Server.");
}

// Game time, on by default: paused at the start, set from the ticks since the start's tick
// before every split and ten times a second while the run goes on, never outside a run.
TEST_F(OutsideServerTest, GameTimeFollowsTheRunInTheGamesTicks) {
    testing_support::RawServer server;
    testing_support::UseLiveSplitPort(*host, server.port());
    run("sim_map test");
    run("speedrun_livesplit_connect");
    run("expect log LiveSplit: Successfully connected to the LiveSplit Server.");
    std::string expected;
    // Expected lines pile up over the whole test and each call compares the full history, so order
    // counts across calls. With an empty list it can return at once; a stray line that arrives
    // later is caught by the next call.
    const auto wire = [&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
            expected += line + "\r\n";
        }
        EXPECT_EQ(TimerLines(server, expected.size()), expected);
    };
    // Ticks before the start must send nothing.
    run("sim_tick 30");
    wire({});
    run("speedrun_livesplit_start");
    wire({"starttimer", "pausegametime", "setgametime 0.0000000"});
    // There are 120 ticks in a second, so 5 ticks give 5 / 120 = 0.0416667, sent just ahead of the
    // split.
    run("sim_tick 5");
    run("speedrun_livesplit_split");
    wire({"setgametime 0.0416667", "split"});
    // The tenth of a second, 12 ticks, is counted from the last time sent, at tick 5. Tick 16 is
    // therefore still quiet and tick 17 sends 17 / 120 = 0.1416667.
    run("sim_tick 11");
    wire({});
    run("sim_tick 1");
    wire({"setgametime 0.1416667"});
    run("speedrun_livesplit_undosplit");
    run("speedrun_livesplit_reset");
    // Half a second of ticks after the reset adds no line, as no run is going on.
    run("sim_tick 60");
    wire({"unsplit", "reset"});
    run("speedrun_livesplit_startorsplit");
    // Sends fall on ticks 12, 24 and so on up to 108, nine lines from 0.1 to 0.9. The second
    // startorsplit then sends 119 / 120 = 0.9916667 before its own word.
    run("sim_tick 119");
    run("speedrun_livesplit_startorsplit");
    wire({"startorsplit", "pausegametime", "setgametime 0.0000000", "setgametime 0.1000000",
          "setgametime 0.2000000", "setgametime 0.3000000", "setgametime 0.4000000",
          "setgametime 0.5000000", "setgametime 0.6000000", "setgametime 0.7000000",
          "setgametime 0.8000000", "setgametime 0.9000000", "setgametime 0.9916667",
          "startorsplit"});
    // Quiet: only the timer words are reported.
    run("expect log LiveSplit: 'startorsplit' message was successfully sent");
    for (const auto& line : host->log().entries()) {
        EXPECT_EQ(line.find("gametime"), std::string::npos) << line;
    }
    run("speedrun_livesplit_disconnect");
}

TEST(SpinnerTest, AdvancesEveryFiftyMilliseconds) {
    // Four characters take turns, 50 ms each, so the cycle repeats after 200 ms. For 10.26 s that
    // is step 205, and 205 mod 4 = 1 gives the slash. The times sit just beside the multiples of
    // 50 ms, where rounding cannot tip the result.
    const std::pair<double, char> cases[] = {{0.0, '|'},   {0.049, '|'},  {0.051, '/'},
                                             {0.101, '-'}, {0.151, '\\'}, {0.201, '|'},
                                             {10.26, '/'}};
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(SpinnerCharacter(seconds), expected) << seconds;
    }
}

// Starts no server, since the test needs a listener that leaves the connection pending.
class LiveSplitPendingTest : public testing_support::PluginInHost {};

TEST_F(LiveSplitPendingTest, WhileConnectingTheTabOffersOnlyADisabledButton) {
    testing_support::StalledListener stalled;
    // If the listener let the connection through, the connecting state would be over before the
    // checks below could see it.
    ASSERT_TRUE(stalled.stalled());
    testing_support::UseLiveSplitPort(*host, stalled.port());
    run("ui_open");
    run("ui_click LiveSplit Controls/Connect");
    run("expect ui_text Status Message: Attempting to establish a connection with the "
        "LiveSplit Server...");
    auto pressed = attempt("ui_click LiveSplit Controls/Connecting...");
    // The exact error matters: the button is drawn but disabled, which is not the same as being
    // absent.
    EXPECT_EQ(pressed.error, "\"LiveSplit Controls/Connecting...\" is disabled");
    EXPECT_FALSE(attempt("ui_click LiveSplit Controls/Start").ok);
    // Refused here too, but with a status line of its own, different from the one given when not
    // connected.
    run("speedrun_livesplit_split");
    run("expect log A message cannot be sent to the LiveSplit Server while attempting");
}

}  // namespace
