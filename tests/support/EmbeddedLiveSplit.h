//! The stand-in LiveSplit Server on the fixed port, with its console commands and checks.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kordanehost/Host.h"
#include "kordanehost/LiveSplitCommands.h"
#include "livesplit-standin/LiveSplitServer.h"

namespace testing_support {

// Tests that use it hold ctest's livesplit_port lock.
inline std::unique_ptr<livesplit::LiveSplitServer> StartEmbeddedLiveSplit(emu::Host& host) {
    auto server =
        std::make_unique<livesplit::LiveSplitServer>(livesplit::LiveSplitServer::Options{});
    std::string error;
    EXPECT_TRUE(server->start(&error)) << error;
    emu::addLiveSplitCommands(host.console(), host, *server);
    return server;
}

}  // namespace testing_support
