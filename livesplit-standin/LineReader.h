//! Splits a TCP byte stream into the lines LiveSplit's server reads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace livesplit {

// A line ends at LF, CR or CR LF (a CR LF split across two reads is still one end).
class LineReader {
  public:
    static constexpr std::size_t kMaxLine = 4096;

    enum class Status { Ok, LineTooLong, Garbage };

    // Calls onLine for every complete line in bytes. Stops at the first fault: a line longer
    // than kMaxLine or a control byte that is no line end (text never holds them).
    Status feed(std::string_view bytes, const std::function<void(const std::string&)>& onLine);

  private:
    std::string pending_;
    bool afterCarriageReturn_ = false;
};

}  // namespace livesplit
