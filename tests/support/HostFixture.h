//! A stand-in host with its own folder and captured console, for tests that drive it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "TempDir.h"
#include "kordanehost/Console.h"
#include "kordanehost/Host.h"

namespace testing_support {

class HostFixture : public ::testing::Test {
  protected:
    HostFixture() {
        emu::HostOptions options;
        options.kordanePath = dir.path();
        options.out = &output;
        host = std::make_unique<emu::Host>(options);
    }

    // Runs a console line and expects it to succeed.
    void run(const std::string& line) {
        auto result = host->console().execute(line);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
    }
    emu::CommandResult attempt(const std::string& line) { return host->console().execute(line); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            host->tick();
        }
    }
    std::string log() const { return output.str(); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }

    TempDir dir;
    std::ostringstream output;
    std::unique_ptr<emu::Host> host;
};

}  // namespace testing_support
