//! The stand-in LiveSplit Server on a free port of its own, with its console commands and checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kordanehost/Console.h"
#include "kordanehost/Host.h"
#include "kordanehost/LiveSplitCommands.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace testing_support {

// Points the loaded plugin's LiveSplit setting at port, so that tests never need the machine's
// own 16834 (a runner's LiveSplit, or another test run, may hold it).
inline void UseLiveSplitPort(emu::Host& host, unsigned short port) {
    const auto result = host.console().execute("speedrun_livesplit_port " + std::to_string(port));
    EXPECT_TRUE(result.ok) << result.error;
}

// port 0 takes a free one; a given port is taken again, as a restarted LiveSplit does.
inline std::unique_ptr<livesplit::LiveSplitServer> StartEmbeddedLiveSplit(emu::Host& host,
                                                                          unsigned short port = 0) {
    livesplit::LiveSplitServer::Options options;
    options.port = port;
    auto server = std::make_unique<livesplit::LiveSplitServer>(options);
    std::string error;
    EXPECT_TRUE(server->start(&error)) << error;
    emu::addLiveSplitCommands(host.console(), host, *server);
    UseLiveSplitPort(host, server->port());
    return server;
}

}  // namespace testing_support
