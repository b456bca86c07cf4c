//! Splits a TCP byte stream into the lines LiveSplit's server reads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace livesplit {

// A line ends at LF, CR or CR LF (a CR LF split across two reads is still one end), and at
// the end of the stream. As LiveSplit's reader does, it keeps any other byte in the line and
// skips a UTF-8 byte order mark at the start of the stream; a line longer than kMaxLine is
// cut to its first kMaxLine bytes, so a client cannot make the server hold without bound.
class LineReader {
  public:
    static constexpr std::size_t kMaxLine = 4096;
    using OnLine = std::function<void(const std::string& line, bool cut)>;

    // Calls onLine for every complete line in bytes.
    void feed(std::string_view bytes, const OnLine& onLine);
    // The stream ended: a line the client did not end is still a line.
    void finish(const OnLine& onLine);

  private:
    void endLine(const OnLine& onLine);

    std::string pending_;
    bool cut_ = false;
    bool afterCarriageReturn_ = false;
    // How many bytes of the stream's start matched the byte order mark, while they do.
    std::size_t markMatched_ = 0;
    bool pastStart_ = false;
};

}  // namespace livesplit
