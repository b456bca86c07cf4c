//! LiveSplit's timer as its server drives it: phases, split index, real and game time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "TimeText.h"

namespace livesplit {

enum class TimerPhase { NotRunning, Running, Paused, Ended };
const char* phaseName(TimerPhase phase);
std::optional<TimerPhase> parsePhase(const std::string& name);
// Whether the line's command word is one of LiveSplit's game-time commands.
bool isGameTimeLine(const std::string& line);
// Whether it asks something (a "get" word, or ping) rather than drives the timer.
bool isQueryLine(const std::string& line);

// When a line arrives, on two clocks. The times the timer keeps and shows are on the first:
// a host that runs its game faster than real time hands its game clock, so that a scripted
// run's table is the same on every run. LiveSplit's guards (a split needs the real time to
// be above zero) look at the wall clock, as LiveSplit does: a split that arrives after the
// start is past zero even when both fall on one tick of a simulated clock.
struct Instant {
    double seconds = 0;
    double wallSeconds = 0;
};

// Not thread-safe; the server guards it.
class LiveSplitTimer {
  public:
    explicit LiveSplitTimer(int segments = 10);

    // A new run of that many segments, without names; the timer is NotRunning.
    void setSegments(int segments);
    // A new run of one segment per name, as opening a splits file makes; NotRunning.
    void setRun(const std::vector<std::string>& segmentNames);

    enum class Kind { TimerWord, GameTimeWord, Query, Unknown, BadArgument };
    struct Outcome {
        Kind kind;
        // The answer to a query, without its line end; for a bad argument, what is wrong.
        std::string reply;
    };
    // One received line. The command word is the text before the first space, matched
    // exactly; timer and game-time words change the timer and answer nothing.
    Outcome apply(const std::string& line, Instant now);
    // Both clocks the same: for callers with one clock.
    Outcome apply(const std::string& line, double now) { return apply(line, Instant{now, now}); }

    TimerPhase phase() const { return phase_; }
    // -1 while NotRunning, the segment count once Ended.
    int splitIndex() const { return splitIndex_; }
    int segments() const { return static_cast<int>(splits_.size()); }
    // Empty for a run made by setSegments.
    const std::vector<std::string>& segmentNames() const { return names_; }
    struct SplitTime {
        std::optional<double> real;
        std::optional<Duration> game;
    };
    // Each segment's split time since the start; empty when not split (or skipped).
    const std::vector<SplitTime>& splitTimes() const { return splits_; }
    double currentTime(double now) const;
    // Empty while game time is not initialised for the attempt (nothing has set it).
    std::optional<Duration> currentGameTime(double now) const;
    bool isGameTimePaused() const { return gameTimePaused_; }
    // The run as a table of segments with real and game split times, and their names when
    // the run has them.
    std::string table(double now) const;

  private:
    Outcome applyGameTime(const std::string& word, const std::string& argument, double now);
    void start(Instant now);
    void split(double now);
    void reset();
    void pauseGameTime(double now);
    void unpauseGameTime(double now);
    double wallRealTime(double wallNow) const;

    TimerPhase phase_ = TimerPhase::NotRunning;
    int splitIndex_ = -1;
    std::vector<SplitTime> splits_;
    std::vector<std::string> names_;
    double startedAt_ = 0;
    double pausedFor_ = 0;
    double pausedAt_ = 0;
    // The same on the wall clock, for the guards.
    double wallStartedAt_ = 0;
    double wallPausedFor_ = 0;
    double wallPausedAt_ = 0;

    // Game time is real time less the loading times, unless it is paused, when it stands at
    // what it was when paused or was last set to. Only setgametime or initgametime make it
    // exist for an attempt, and a start takes it away again; pauses and loading times carry
    // over into the next attempt until a reset clears them.
    bool gameTimeInitialized_ = false;
    bool gameTimePaused_ = false;
    std::optional<Duration> gameTimePausedAt_;
    Duration loadingTimes_ = 0;
    // A setting of the server's, not of the attempt: every start pauses game time.
    bool alwaysPauseGameTime_ = false;
};

}  // namespace livesplit
