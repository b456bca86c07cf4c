// Lines out of a byte stream that arrives in arbitrary pieces.
#include "livesplit-standin/LineReader.h"

#include <gtest/gtest.h>

namespace {

using livesplit::LineReader;

std::vector<std::string> feedAll(LineReader& reader, std::vector<std::string> pieces,
                                 LineReader::Status* status = nullptr) {
    std::vector<std::string> lines;
    for (const auto& piece : pieces) {
        auto result = reader.feed(piece, [&](const std::string& line) { lines.push_back(line); });
        if (status != nullptr) {
            *status = result;
        }
        if (result != LineReader::Status::Ok) {
            break;
        }
    }
    return lines;
}

TEST(LineReaderTest, LinesEndAtLineFeedCarriageReturnOrBoth) {
    LineReader reader;
    EXPECT_EQ(feedAll(reader, {"start\r\nspl", "it\rreset\nping\r", "\nx"}),
              (std::vector<std::string>{"start", "split", "reset", "ping"}));
    EXPECT_EQ(feedAll(reader, {"\r\r\n"}), (std::vector<std::string>{"x", ""}));
}

TEST(LineReaderTest, OverlongLinesAndControlBytesAreFaults) {
    LineReader longReader;
    LineReader::Status status;
    feedAll(longReader, {std::string(LineReader::kMaxLine, 'a'), "\n"}, &status);
    EXPECT_EQ(status, LineReader::Status::Ok);
    feedAll(longReader, {std::string(LineReader::kMaxLine + 1, 'a')}, &status);
    EXPECT_EQ(status, LineReader::Status::LineTooLong);

    LineReader garbage;
    auto lines = feedAll(garbage, {std::string("split\n\x01\x02", 8)}, &status);
    EXPECT_EQ(status, LineReader::Status::Garbage);
    EXPECT_EQ(lines, std::vector<std::string>{"split"});
}

}  // namespace
