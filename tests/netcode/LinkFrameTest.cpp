// The frames between two stand-in NetcodePlugins, and what the link does with bad ones.
#include "netcode-plugin/LinkFrame.h"

#include <gtest/gtest.h>

namespace {

using netcode::LinkFrame;

TEST(LinkFrameTest, RoundTripsAnyText) {
    LinkFrame frame;
    frame.playerId = 7;
    frame.className = "Splitwright";
    // The length 10 is passed because the text holds a null character; built from the bare literal
    // it would stop after seven characters.
    frame.content = std::string("Split\n\r\0 ]", 10);
    auto decoded = LinkFrame::decode(frame.encode());
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->playerId, 7);
    EXPECT_EQ(decoded->className, frame.className);
    EXPECT_EQ(decoded->content, frame.content);
    LinkFrame hello;
    hello.kind = LinkFrame::Kind::Hello;
    hello.playerId = 2;
    hello.name = "";
    EXPECT_EQ(LinkFrame::decode(hello.encode())->kind, LinkFrame::Kind::Hello);
}

TEST(LinkFrameTest, MalformedFramesAreRejected) {
    // The lines fail by missing or surplus fields, an id that is not a number, a field of odd
    // length, or an id (99999999999) too large for a 32-bit int.
    for (const char* line : {"", "MSG", "MSG 1 41", "MSG x 41 41", "MSG 1 4 41", "MSG 1 zz 41",
                             "HELLO 1", "BYE 1 2 3", "MSG 1 41 41 41", "MSG 99999999999 41 41"}) {
        EXPECT_FALSE(LinkFrame::decode(line)) << line;
    }
}

}  // namespace
