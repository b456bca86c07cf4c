// Parsing the NetcodePlugin's incoming text.
#include "netcode/NetcodeMessage.h"

#include <gtest/gtest.h>

namespace {

// One message and the three parts expected from it; a sender of 0 stands for none.
struct ParseCase {
    const char* message;
    const char* className;
    std::uintptr_t sender;
    const char* content;
};

class ParseMessageTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseMessageTest, SplitsClassSenderAndContent) {
    const ParseCase& c = GetParam();
    const NetcodeMessage parsed = ParseMessage(c.message);
    EXPECT_EQ(parsed.PluginClassName, c.className);
    EXPECT_EQ(parsed.Sender.memory_address, c.sender);
    EXPECT_EQ(parsed.MessageContent, c.content);
}

// The sender is read as a leading number: " 42x" gives 42, "abc" gives 0, and one too large gives
// UINTPTR_MAX. If a bracket is never closed, the whole message becomes the content, even when the
// class name before it was read.
INSTANTIATE_TEST_SUITE_P(
    Forms, ParseMessageTest,
    ::testing::Values(
        ParseCase{"[Splitwright][123]Split", "Splitwright", 123, "Split"},
        ParseCase{"[Splitwright][0]Split", "Splitwright", 0, "Split"},
        ParseCase{"[Splitwright]Reset", "Splitwright", 0, "Reset"},
        ParseCase{"[Splitwright][]Start", "Splitwright", 0, "Start"},
        ParseCase{"[Splitwright][ 42x]Go", "Splitwright", 42, "Go"},
        ParseCase{"[Splitwright][abc]Go", "Splitwright", 0, "Go"},
        ParseCase{"[Splitwright][99999999999999999999999]Go", "Splitwright", UINTPTR_MAX, "Go"},
        ParseCase{"[Splitwright][7", "Splitwright", 0, "[Splitwright][7"},
        ParseCase{"[Splitwright", "", 0, "[Splitwright"},
        // Without a leading bracket the end stays at 0, so the content starts at index 1.
        ParseCase{"Splitwright]x", "", 0, "plitwright]x"}, ParseCase{"", "", 0, ""}));

TEST(ExtractBracketedTest, EndPositionFollowsTheRules) {
    // Starting at 5 shows whether a call touched end. Empty text, a start past the text and a
    // missing opening bracket leave it alone. Otherwise it becomes the index of the closing
    // bracket, 3 for "[ab]c", or kNoPosition if there is none. So "[]" and a failure both return
    // empty text but differ in end.
    std::size_t end = 5;
    EXPECT_EQ(ExtractBracketed("", 0, end), "");
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(ExtractBracketed("[a]", 9, end), "");
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(ExtractBracketed("x[a]", 0, end), "");
    EXPECT_EQ(end, 5u);
    EXPECT_EQ(ExtractBracketed("[ab]c", 0, end), "ab");
    EXPECT_EQ(end, 3u);
    EXPECT_EQ(ExtractBracketed("[]", 0, end), "");
    EXPECT_EQ(end, 1u);
    EXPECT_EQ(ExtractBracketed("[open", 0, end), "");
    EXPECT_EQ(end, kNoPosition);
}

}  // namespace
