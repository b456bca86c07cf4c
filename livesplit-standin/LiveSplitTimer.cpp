/*
 * Keeps a run's timer and changes it by text commands. A line goes to apply, which takes its first
 * word, hands game time words to applyGameTime and handles the others itself; the outcome's kind
 * tells the caller how the line was taken, and a query's answer comes with it. Real time is not
 * stored but worked out from the start and the pauses, and game time is real time less the loading
 * times unless it is frozen, so both depend on the phase. Nothing here reads a clock or takes a
 * lock: the caller passes the time in and must serialize calls.
 */
#include "LiveSplitTimer.h"

#include <cstdio>

namespace livesplit {
namespace {

struct PhaseName {
    TimerPhase phase;
    const char* name;
};
// Read in both directions, by phaseName and parsePhase, so a phase's name parses back to the same
// phase. These names are also the reply to the phase queries.
constexpr PhaseName kPhaseNames[] = {
    {TimerPhase::NotRunning, "NotRunning"},
    {TimerPhase::Running, "Running"},
    {TimerPhase::Paused, "Paused"},
    {TimerPhase::Ended, "Ended"},
};

// A word added here also needs a branch in applyGameTime, whose last branch parses an argument as
// a time and treats any word but setloadingtimes as setgametime.
constexpr const char* kGameTimeWords[] = {
    "setgametime",     "pausegametime", "unpausegametime",   "alwayspausegametime",
    "setloadingtimes", "initgametime",  "getcurrentgametime"};

// Without a space, find gives npos and the whole line is the word. Nothing is trimmed or
// lowercased, so a leading space gives an empty word.
std::string commandWord(const std::string& line) {
    return line.substr(0, line.find(' '));
}

}  // namespace

const char* phaseName(TimerPhase phase) {
    for (const auto& entry : kPhaseNames) {
        if (entry.phase == phase) {
            return entry.name;
        }
    }
    return "?";
}

std::optional<TimerPhase> parsePhase(const std::string& name) {
    for (const auto& entry : kPhaseNames) {
        if (name == entry.name) {
            return entry.phase;
        }
    }
    return std::nullopt;
}

bool isGameTimeLine(const std::string& line) {
    const std::string word = commandWord(line);
    for (const char* gameTimeWord : kGameTimeWords) {
        if (word == gameTimeWord) {
            return true;
        }
    }
    return false;
}

// Goes by the "get" prefix, so it also accepts words that apply does not know. getcurrentgametime
// counts both as a query and as a game time line.
bool isQueryLine(const std::string& line) {
    const std::string word = commandWord(line);
    return word.rfind("get", 0) == 0 || word == "ping";
}

LiveSplitTimer::LiveSplitTimer(int segments) {
    setSegments(segments);
}

void LiveSplitTimer::setSegments(int segments) {
    phase_ = TimerPhase::NotRunning;
    splitIndex_ = -1;
    // There is at least one segment, even for 0 or a negative count, because currentTime and
    // currentGameTime read splits_.back() once the run has ended.
    splits_.assign(segments > 0 ? segments : 1, SplitTime{});
    names_.clear();
}

void LiveSplitTimer::setRun(const std::vector<std::string>& segmentNames) {
    // Must come before names_ is set, since setSegments clears the names. An empty list leaves one
    // unnamed segment; otherwise names_ and splits_ have the same size, which table relies on.
    setSegments(static_cast<int>(segmentNames.size()));
    if (!segmentNames.empty()) {
        names_ = segmentNames;
    }
}

double LiveSplitTimer::currentTime(double now) const {
    switch (phase_) {
        case TimerPhase::NotRunning:
            return 0;
        case TimerPhase::Paused:
            // Stands still during a pause. Started at 100 and paused at 110, it reads 10 until
            // resumed; resumed at 115, pausedFor_ is 5 and the time at 120 is 15.
            return pausedAt_ - startedAt_ - pausedFor_;
        case TimerPhase::Ended:
            return splits_.back().real.value_or(0);
        case TimerPhase::Running:
            break;
    }
    return now - startedAt_ - pausedFor_;
}

std::optional<Duration> LiveSplitTimer::currentGameTime(double now) const {
    switch (phase_) {
        case TimerPhase::NotRunning:
            return 0;
        case TimerPhase::Ended:
            return splits_.back().game;
        case TimerPhase::Running:
        case TimerPhase::Paused:
            break;
    }
    // Tested before gameTimeInitialized_, so a frozen game time is returned as it is, even when it
    // is empty.
    if (gameTimePaused_) {
        return gameTimePausedAt_;
    }
    if (!gameTimeInitialized_) {
        return std::nullopt;
    }
    return toDuration(currentTime(now)) - loadingTimes_;
}

// Leaves out a pause still going on, so it is right only while the timer is running; apply uses it
// only then.
double LiveSplitTimer::wallRealTime(double wallNow) const {
    return wallNow - wallStartedAt_ - wallPausedFor_;
}

void LiveSplitTimer::start(Instant now) {
    phase_ = TimerPhase::Running;
    splitIndex_ = 0;
    startedAt_ = now.seconds;
    pausedFor_ = 0;
    wallStartedAt_ = now.wallSeconds;
    wallPausedFor_ = 0;
    splits_.assign(splits_.size(), SplitTime{});
    gameTimeInitialized_ = false;
    // The phase and gameTimeInitialized_ are set first, so that game time freezes as empty. In
    // NotRunning, currentGameTime would give 0 instead.
    if (alwaysPauseGameTime_) {
        pauseGameTime(now.seconds);
    }
}

void LiveSplitTimer::split(double now) {
    // Both times are taken before the phase can become Ended, since from then on they are read
    // back from this last entry.
    splits_[splitIndex_] = {currentTime(now), currentGameTime(now)};
    ++splitIndex_;
    if (splitIndex_ == segments()) {
        phase_ = TimerPhase::Ended;
    }
}

// The segment count, the names and alwaysPauseGameTime_ outlast a reset, so the next start freezes
// game time again if it was asked to.
void LiveSplitTimer::reset() {
    phase_ = TimerPhase::NotRunning;
    splitIndex_ = -1;
    splits_.assign(splits_.size(), SplitTime{});
    gameTimePaused_ = false;
    gameTimePausedAt_.reset();
    loadingTimes_ = 0;
}

void LiveSplitTimer::pauseGameTime(double now) {
    if (!gameTimePaused_) {
        gameTimePausedAt_ = currentGameTime(now);
        gameTimePaused_ = true;
    }
}

// Game time goes on from where it stood: what real time ran meanwhile becomes loading time.
void LiveSplitTimer::unpauseGameTime(double now) {
    if (gameTimePaused_) {
        // Frozen at 10 and released when real time is 15, loading times become 5, so at real time
        // 20 game time is 15.
        loadingTimes_ = gameTimePausedAt_ ? toDuration(currentTime(now)) - *gameTimePausedAt_ : 0;
        gameTimePaused_ = false;
        gameTimePausedAt_.reset();
    }
}

LiveSplitTimer::Outcome LiveSplitTimer::applyGameTime(const std::string& word,
                                                      const std::string& argument, double now) {
    if (word == "getcurrentgametime") {
        const auto time = currentGameTime(now);
        return {Kind::Query, time ? formatTimeSpan(*time) : "-"};
    }
    if (word == "pausegametime") {
        pauseGameTime(now);
    } else if (word == "unpausegametime") {
        alwaysPauseGameTime_ = false;
        unpauseGameTime(now);
    } else if (word == "alwayspausegametime") {
        alwaysPauseGameTime_ = true;
        pauseGameTime(now);
    } else if (word == "initgametime") {
        gameTimeInitialized_ = true;
    } else {
        const ParsedTime time = parseTime(argument);
        // Returns before anything is changed, so a malformed time leaves the timer as it was.
        if (!time.valid) {
            return {Kind::BadArgument, "\"" + argument + "\" is not a time"};
        }
        if (word == "setloadingtimes") {
            loadingTimes_ = time.value.value_or(0);
        } else if (time.value) {  // setgametime; "-" sets nothing
            gameTimeInitialized_ = true;
            // Game time is set through the loading times: 9 given at real time 12 makes them 3,
            // and at real time 14 game time reads 11. While frozen, the held value has to be
            // replaced too, because that is what currentGameTime returns.
            loadingTimes_ = toDuration(currentTime(now)) - *time.value;
            if (gameTimePaused_) {
                gameTimePausedAt_ = time.value;
            }
        }
    }
    return {Kind::GameTimeWord, {}};
}

// Recorded times come from now.seconds; the wall clock only decides whether a split counts. A
// host's clock may give a start and a split the same time, and the split is still taken if the
// wall clock moved on.
LiveSplitTimer::Outcome LiveSplitTimer::apply(const std::string& line, Instant now) {
    const std::string word = commandWord(line);
    const bool running = phase_ == TimerPhase::Running;
    const bool paused = phase_ == TimerPhase::Paused;
    // LiveSplit ignores a split while its real time is still zero.
    const bool pastZero = running && wallRealTime(now.wallSeconds) > 0;
    if (isGameTimeLine(line)) {
        const auto space = line.find(' ');
        return applyGameTime(word, space == std::string::npos ? "" : line.substr(space + 1),
                             now.seconds);
    }
    if (word == "starttimer" || word == "start") {
        if (phase_ == TimerPhase::NotRunning) {
            start(now);
        }
    } else if (word == "split") {
        if (pastZero) {
            split(now.seconds);
        }
    } else if (word == "startorsplit") {
        if (phase_ == TimerPhase::NotRunning) {
            start(now);
        } else if (pastZero) {
            split(now.seconds);
        }
    } else if (word == "skipsplit") {
        // The last segment cannot be skipped, so only a split ends a run: with 3 segments, a skip
        // at index 2 does nothing.
        if ((running || paused) && splitIndex_ < segments() - 1) {
            splits_[splitIndex_] = SplitTime{};
            ++splitIndex_;
        }
    } else if (word == "unsplit" || word == "undosplit") {
        if ((running || paused) && splitIndex_ > 0) {
            --splitIndex_;
            splits_[splitIndex_] = SplitTime{};
        } else if (phase_ == TimerPhase::Ended) {
            // startedAt_ and pausedFor_ are untouched, so the time since the final split counts: a
            // run started at 0, ended at 60 and undone at 75 goes on from 75.
            phase_ = TimerPhase::Running;
            splitIndex_ = segments() - 1;
            splits_[splitIndex_] = SplitTime{};
        }
    } else if (word == "pause") {
        // LiveSplit starts a timer that is not running when asked to pause it.
        if (phase_ == TimerPhase::NotRunning) {
            start(now);
        } else if (running) {
            phase_ = TimerPhase::Paused;
            pausedAt_ = now.seconds;
            wallPausedAt_ = now.wallSeconds;
        }
    } else if (word == "resume") {
        if (paused) {
            pausedFor_ += now.seconds - pausedAt_;
            wallPausedFor_ += now.wallSeconds - wallPausedAt_;
            phase_ = TimerPhase::Running;
        }
    } else if (word == "reset") {
        if (phase_ != TimerPhase::NotRunning) {
            reset();
        }
    } else if (word == "getcurrenttimerphase" || word == "gettimerphase") {
        return {Kind::Query, phaseName(phase_)};
    } else if (word == "getsplitindex") {
        return {Kind::Query, std::to_string(splitIndex_)};
    } else if (word == "getsplitcount") {
        return {Kind::Query, std::to_string(segments())};
    } else if (word == "getcurrenttime") {
        // In the runner's timing method, Game Time here, once something has set it.
        const auto game =
            gameTimeInitialized_ || gameTimePaused_ ? currentGameTime(now.seconds) : std::nullopt;
        return {Kind::Query, formatTimeSpan(game ? *game : toDuration(currentTime(now.seconds)))};
    } else if (word == "getcurrentrealtime") {
        return {Kind::Query, formatTimeSpan(toDuration(currentTime(now.seconds)))};
    } else if (word == "ping") {
        return {Kind::Query, "pong"};
    } else {
        return {Kind::Unknown, {}};
    }
    // Also returned when the phase made the word do nothing, such as a split while paused.
    return {Kind::TimerWord, {}};
}

std::string LiveSplitTimer::table(double now) const {
    const auto game = currentGameTime(now);
    const bool named = !names_.empty();
    std::string text = std::string("Timer ") + phaseName(phase_) + ", split index " +
                       std::to_string(splitIndex_) + ", real time " + formatTime(currentTime(now)) +
                       ", game time " + (game ? formatFineTime(*game) : "-") +
                       "\n  segment  real time   game time" + (named ? "         name" : "");
    for (int i = 0; i < segments(); ++i) {
        const auto& time = splits_[i];
        // Only the number and the two times go through this fixed buffer, which snprintf never
        // overruns; names can be of any length and are appended to text directly.
        char row[96];
        // The game time's column is as wide as its longest time when a name follows it.
        std::snprintf(row, sizeof row, named ? "\n  %7d  %-10s  %-16s" : "\n  %7d  %-10s  %s",
                      i + 1, time.real ? formatTime(*time.real).c_str() : "-",
                      time.game ? formatFineTime(*time.game).c_str() : "-");
        text += row;
        if (named) {
            text += "  " + names_[i];
        }
        if (i == splitIndex_ && (phase_ == TimerPhase::Running || phase_ == TimerPhase::Paused)) {
            text += "  <- current";
        }
    }
    return text;
}

}  // namespace livesplit
