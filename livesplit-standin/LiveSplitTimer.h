//! LiveSplit's timer as its server drives it: phases, split index and split times.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace livesplit {

enum class TimerPhase { NotRunning, Running, Paused, Ended };
const char* phaseName(TimerPhase phase);
std::optional<TimerPhase> parsePhase(const std::string& name);

// Not thread-safe; the server guards it. Times are seconds on the caller's clock.
class LiveSplitTimer {
  public:
    explicit LiveSplitTimer(int segments = 10);

    // A new run of that many segments; the timer is NotRunning.
    void setSegments(int segments);

    enum class Kind { TimerWord, Query, Unknown };
    struct Outcome {
        Kind kind;
        // The answer to a query, without its line end.
        std::string reply;
    };
    // One received line. The command word is the text before the first space, matched
    // exactly; timer words change the timer and answer nothing.
    Outcome apply(const std::string& line, double now);

    TimerPhase phase() const { return phase_; }
    // -1 while NotRunning, the segment count once Ended.
    int splitIndex() const { return splitIndex_; }
    int segments() const { return static_cast<int>(splitTimes_.size()); }
    // Each segment's split time since the start, empty when not split (or skipped).
    const std::vector<std::optional<double>>& splitTimes() const { return splitTimes_; }
    double currentTime(double now) const;
    // The run as a table of segments and split times.
    std::string table(double now) const;

  private:
    void start(double now);
    void split(double now);

    TimerPhase phase_ = TimerPhase::NotRunning;
    int splitIndex_ = -1;
    std::vector<std::optional<double>> splitTimes_;
    double startedAt_ = 0;
    double pausedFor_ = 0;
    double pausedAt_ = 0;
};

// h:mm:ss.cc, for logs and the table of splits.
std::string formatTime(double seconds);
// The way LiveSplit's server answers getcurrenttime: hh:mm:ss.fffffff (ten-millionths).
std::string formatLiveSplitTime(double seconds);

}  // namespace livesplit
