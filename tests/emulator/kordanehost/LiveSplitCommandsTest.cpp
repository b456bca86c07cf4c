// The console's commands on the embedded LiveSplit Server, with a real client on its port.
#include "kordanehost/LiveSplitCommands.h"

#include <asio.hpp>
#include <chrono>
#include <thread>

#include "HostFixture.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace {

class LiveSplitCommandsTest : public testing_support::HostFixture {
  protected:
    void SetUp() override {
        livesplit::LiveSplitServer::Options options;
        options.port = 0;
        options.segments = 3;
        // The server's thread takes its time over every line, as on a busy machine.
        options.clock = [] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return 1.0;
        };
        server = std::make_unique<livesplit::LiveSplitServer>(options);
        std::string error;
        ASSERT_TRUE(server->start(&error)) << error;
        emu::addLiveSplitCommands(host->console(), *host, *server);
        socket.connect({asio::ip::make_address("127.0.0.1"), server->port()});
    }

    asio::io_context context;
    asio::ip::tcp::socket socket{context};
    std::unique_ptr<livesplit::LiveSplitServer> server;
};

TEST_F(LiveSplitCommandsTest, StatusShowsTheLinesSentJustBefore) {
    asio::write(socket, asio::buffer(std::string("starttimer\r\nsplit\r\n")));
    run("livesplit_status");
    EXPECT_TRUE(logged("Timer Running, split index 1,")) << log();
}

}  // namespace
