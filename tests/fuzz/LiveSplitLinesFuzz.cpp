// Fuzzes the stand-in LiveSplit Server's line reader and timer with any bytes a client sends.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "livesplit-standin/LineReader.h"
#include "livesplit-standin/LiveSplitTimer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    livesplit::LineReader reader;
    livesplit::LiveSplitTimer timer(3);
    double now = 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const livesplit::LineReader::OnLine onLine = [&](const std::string& line, bool) {
        // Two lines may come at one instant of the shown clock, never of the wall clock.
        now += 0.25;
        timer.apply(line, livesplit::Instant{static_cast<double>(static_cast<long>(now)), now});
        timer.table(now);
        timer.currentGameTime(now);
    };
    // Fed in two pieces, split where the first byte says, as reads split a stream.
    const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
    for (auto piece : {bytes.substr(0, cut), bytes.substr(cut)}) {
        reader.feed(piece, onLine);
    }
    reader.finish(onLine);
    return 0;
}
