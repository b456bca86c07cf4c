#include "LiveSplitTimer.h"

#include <cstdio>

namespace livesplit {
namespace {

struct PhaseName {
    TimerPhase phase;
    const char* name;
};
constexpr PhaseName kPhaseNames[] = {
    {TimerPhase::NotRunning, "NotRunning"},
    {TimerPhase::Running, "Running"},
    {TimerPhase::Paused, "Paused"},
    {TimerPhase::Ended, "Ended"},
};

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

std::string formatTime(double seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    const long hundredths = static_cast<long>(seconds * 100.0 + 0.5);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%ld:%02ld:%02ld.%02ld", hundredths / 360000,
                  hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100);
    return buffer;
}

std::string formatLiveSplitTime(double seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    const long long ticks = static_cast<long long>(seconds * 1e7 + 0.5);
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld.%07lld", ticks / 36000000000LL,
                  ticks / 600000000LL % 60, ticks / 10000000LL % 60, ticks % 10000000LL);
    return buffer;
}

LiveSplitTimer::LiveSplitTimer(int segments) {
    setSegments(segments);
}

void LiveSplitTimer::setSegments(int segments) {
    phase_ = TimerPhase::NotRunning;
    splitIndex_ = -1;
    splitTimes_.assign(segments > 0 ? segments : 1, std::nullopt);
}

double LiveSplitTimer::currentTime(double now) const {
    switch (phase_) {
        case TimerPhase::NotRunning:
            return 0;
        case TimerPhase::Paused:
            return pausedAt_ - startedAt_ - pausedFor_;
        case TimerPhase::Ended:
            return splitTimes_.back().value_or(0);
        case TimerPhase::Running:
            break;
    }
    return now - startedAt_ - pausedFor_;
}

void LiveSplitTimer::start(double now) {
    phase_ = TimerPhase::Running;
    splitIndex_ = 0;
    startedAt_ = now;
    pausedFor_ = 0;
    splitTimes_.assign(splitTimes_.size(), std::nullopt);
}

void LiveSplitTimer::split(double now) {
    splitTimes_[splitIndex_] = currentTime(now);
    ++splitIndex_;
    if (splitIndex_ == segments()) {
        phase_ = TimerPhase::Ended;
    }
}

LiveSplitTimer::Outcome LiveSplitTimer::apply(const std::string& line, double now) {
    const std::string word = line.substr(0, line.find(' '));
    const bool running = phase_ == TimerPhase::Running;
    const bool paused = phase_ == TimerPhase::Paused;
    if (word == "starttimer" || word == "start") {
        if (phase_ == TimerPhase::NotRunning) {
            start(now);
        }
    } else if (word == "split") {
        // LiveSplit ignores a split while its time is still zero.
        if (running && currentTime(now) > 0) {
            split(now);
        }
    } else if (word == "startorsplit") {
        if (phase_ == TimerPhase::NotRunning) {
            start(now);
        } else if (running && currentTime(now) > 0) {
            split(now);
        }
    } else if (word == "skipsplit") {
        if ((running || paused) && splitIndex_ < segments() - 1) {
            splitTimes_[splitIndex_] = std::nullopt;
            ++splitIndex_;
        }
    } else if (word == "unsplit" || word == "undosplit") {
        if ((running || paused) && splitIndex_ > 0) {
            --splitIndex_;
            splitTimes_[splitIndex_] = std::nullopt;
        } else if (phase_ == TimerPhase::Ended) {
            phase_ = TimerPhase::Running;
            splitIndex_ = segments() - 1;
            splitTimes_[splitIndex_] = std::nullopt;
        }
    } else if (word == "pause") {
        // LiveSplit starts a timer that is not running when asked to pause it.
        if (phase_ == TimerPhase::NotRunning) {
            start(now);
        } else if (running) {
            phase_ = TimerPhase::Paused;
            pausedAt_ = now;
        }
    } else if (word == "resume") {
        if (paused) {
            pausedFor_ += now - pausedAt_;
            phase_ = TimerPhase::Running;
        }
    } else if (word == "reset") {
        if (phase_ != TimerPhase::NotRunning) {
            phase_ = TimerPhase::NotRunning;
            splitIndex_ = -1;
            splitTimes_.assign(splitTimes_.size(), std::nullopt);
        }
    } else if (word == "getcurrenttimerphase" || word == "gettimerphase") {
        return {Kind::Query, phaseName(phase_)};
    } else if (word == "getsplitindex") {
        return {Kind::Query, std::to_string(splitIndex_)};
    } else if (word == "getsplitcount") {
        return {Kind::Query, std::to_string(segments())};
    } else if (word == "getcurrenttime") {
        return {Kind::Query, formatLiveSplitTime(currentTime(now))};
    } else if (word == "ping") {
        return {Kind::Query, "pong"};
    } else {
        return {Kind::Unknown, {}};
    }
    return {Kind::TimerWord, {}};
}

std::string LiveSplitTimer::table(double now) const {
    std::string text = std::string("Timer ") + phaseName(phase_) + ", split index " +
                       std::to_string(splitIndex_) + ", time " + formatTime(currentTime(now));
    for (int i = 0; i < segments(); ++i) {
        const auto& time = splitTimes_[i];
        char row[64];
        std::snprintf(
            row, sizeof row, "\n  %3d  %s%s", i + 1, time ? formatTime(*time).c_str() : "-",
            i == splitIndex_ && (phase_ == TimerPhase::Running || phase_ == TimerPhase::Paused)
                ? "  <- current"
                : "");
        text += row;
    }
    return text;
}

}  // namespace livesplit
