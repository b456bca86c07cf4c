// Lines out of a byte stream that arrives in arbitrary pieces, as LiveSplit's server reads it.
#include "livesplit-standin/LineReader.h"

#include <gtest/gtest.h>

namespace {

using livesplit::LineReader;

// Collects what a LineReader hands out for a given list of pieces. The feedAll helper uses a fresh
// reader per call and records each line beside its cut flag, so equal positions in the two vectors
// belong together. Finish is called only when closed is set, which lets a test tell an unfinished
// line from one ended by closing.
struct Read {
    std::vector<std::string> lines;
    std::vector<bool> cut;
};

Read feedAll(std::vector<std::string> pieces, bool closed = false) {
    LineReader reader;
    Read read;
    const LineReader::OnLine onLine = [&](const std::string& line, bool cut) {
        read.lines.push_back(line);
        read.cut.push_back(cut);
    };
    for (const auto& piece : pieces) {
        reader.feed(piece, onLine);
    }
    if (closed) {
        reader.finish(onLine);
    }
    return read;
}

using Lines = std::vector<std::string>;

TEST(LineReaderTest, LinesEndAtLineFeedCarriageReturnOrBoth) {
    // The line feed opening the third piece belongs to the carriage return after ping, so it adds
    // no line. After x comes a carriage return, then a full pair, which ends one empty line.
    EXPECT_EQ(feedAll({"start\r\nspl", "it\rreset\nping\r", "\nx", "\r\r\n"}).lines,
              (Lines{"start", "split", "reset", "ping", "x", ""}));
}

// LiveSplit keeps a client whatever it sends: what is no command is an unknown one.
TEST(LineReaderTest, ControlBytesStayInTheLineAndAByteOrderMarkOnlyAtTheStartIsSkipped) {
    // The length is passed because the zero byte would otherwise end the literal early: 8 bytes go
    // in, 7 come out without the line feed.
    EXPECT_EQ(feedAll({std::string("\x01sp\0lit\n", 8)}).lines,
              (Lines{std::string("\x01sp\0lit", 7)}));
    EXPECT_EQ(feedAll({"\xEF\xBB", "\xBFstart\n\xEF\xBB\xBFsplit\n"}).lines,
              (Lines{"start", "\xEF\xBB\xBFsplit"}));
    // Two bytes of a mark followed by something else are given back as part of the line.
    EXPECT_EQ(feedAll({"\xEF\xBBx\n"}).lines, (Lines{"\xEF\xBBx"}));
    EXPECT_EQ(feedAll({"\xEF\n"}).lines, (Lines{"\xEF"}));
}

TEST(LineReaderTest, AnOverlongLineIsCutAndTheNextOneIsWhole) {
    const auto read = feedAll({"split ", std::string(3 * LineReader::kMaxLine, 'x'), "\nreset\n"});
    ASSERT_EQ(read.lines.size(), 2u);
    EXPECT_EQ(read.lines[0].size(), LineReader::kMaxLine);
    EXPECT_EQ(read.lines[0].substr(0, 7), "split x");
    EXPECT_EQ(read.cut, (std::vector<bool>{true, false}));
    EXPECT_EQ(read.lines[1], "reset");
}

TEST(LineReaderTest, ALineCutOffByTheClientClosingIsStillALine) {
    EXPECT_EQ(feedAll({"start\nspl", "it"}, true).lines, (Lines{"start", "split"}));
    EXPECT_EQ(feedAll({"start\n"}, true).lines, (Lines{"start"}));
    EXPECT_EQ(feedAll({"\xEF\xBB"}, true).lines, (Lines{"\xEF\xBB"}));
}

}  // namespace
