#include "LineReader.h"

namespace livesplit {

LineReader::Status LineReader::feed(std::string_view bytes,
                                    const std::function<void(const std::string&)>& onLine) {
    for (char c : bytes) {
        const bool lineFeed = c == '\n';
        if (lineFeed && afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            continue;
        }
        afterCarriageReturn_ = c == '\r';
        if (lineFeed || c == '\r') {
            onLine(pending_);
            pending_.clear();
            continue;
        }
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t') {
            return Status::Garbage;
        }
        if (pending_.size() >= kMaxLine) {
            return Status::LineTooLong;
        }
        pending_ += c;
    }
    return Status::Ok;
}

}  // namespace livesplit
