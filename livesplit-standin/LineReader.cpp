/*
 * Splits a byte stream into lines, however the bytes are divided among feed() calls, and passes
 * each line to the callback. A partly matched byte order mark, the unfinished line and a just-seen
 * carriage return are carried between calls. finish() belongs after the last feed(), to deliver a
 * line that had no ending.
 */
#include "LineReader.h"

namespace livesplit {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void LineReader::feed(std::string_view bytes, const OnLine& onLine) {
    for (char c : bytes) {
        if (!pastStart_) {
            if (c == kByteOrderMark[markMatched_]) {
                if (++markMatched_ == kByteOrderMark.size()) {
                    pastStart_ = true;
                }
                continue;
            }
            // Not a mark after all: what matched of it is text.
            pastStart_ = true;
            pending_.append(kByteOrderMark.substr(0, markMatched_));
        }
        const bool lineFeed = c == '\n';
        // The carriage return already ended this line; without the skip, "a\r\nb" would give an
        // empty line in between.
        if (lineFeed && afterCarriageReturn_) {
            afterCarriageReturn_ = false;
            continue;
        }
        afterCarriageReturn_ = c == '\r';
        if (lineFeed || c == '\r') {
            endLine(onLine);
            continue;
        }
        if (pending_.size() < kMaxLine) {
            pending_ += c;
        } else {
            // The excess is dropped, but the line is still delivered, marked as cut.
            cut_ = true;
        }
    }
}

void LineReader::finish(const OnLine& onLine) {
    // Input that ends inside the mark has those bytes as text.
    if (!pastStart_ && markMatched_ > 0) {
        pending_.append(kByteOrderMark.substr(0, markMatched_));
        markMatched_ = 0;
    }
    if (!pending_.empty() || cut_) {
        endLine(onLine);
    }
}

void LineReader::endLine(const OnLine& onLine) {
    onLine(pending_, cut_);
    pending_.clear();
    cut_ = false;
}

}  // namespace livesplit
