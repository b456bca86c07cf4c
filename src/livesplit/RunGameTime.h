//! The game time of a run the plugin started: which lines LiveSplit must hear, and when.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// LiveSplit's game time is kept paused and set from the game's ticks: T is (the tick of a
// decision - the tick of the run's start - the ticks the run was paused) / 120 s, computed from
// whole ticks every time so that no error adds up. Ticks stop while the game does not simulate
// (loading, a map reload, a paused offline game), so that time never counts. Game thread only.
class RunGameTime {
  public:
    static constexpr int64_t kTicksPerSecond = 120;
    // Ten times a second, enough for LiveSplit's display to move.
    static constexpr int64_t kTicksBetweenUpdates = 12;

    // "setgametime 12.3416667": seconds with the seven decimals of LiveSplit's time parser.
    using LineBuffer = std::array<char, 48>;
    static std::string_view SetGameTimeLine(int64_t ticks, LineBuffer& buffer);
    // A time as LiveSplit's server answers a time query ("[-][d.]hh:mm:ss[.fffffff]", hours or
    // minutes may be left out), to the nearest tick; empty for "-" or text that is no time.
    static std::optional<int64_t> TicksOfTimeText(std::string_view text);

    // A run began on this tick, over the connection with this number.
    void Start(int64_t tick, std::uint64_t connection);
    // A run already this far along (a plugin loaded mid-attempt): its time goes on from there.
    // LiveSplit has not heard it on any connection yet.
    void Adopt(int64_t tick, int64_t ticksSoFar);
    void Stop();
    bool Running() const { return startTick.has_value(); }
    // The run's clock stands from tick on until Resume; the paused ticks never count.
    void Pause(int64_t tick);
    void Resume(int64_t tick);
    bool Paused() const { return pausedAt.has_value(); }

    // The run's time at tick, in ticks since its start less the ticks it was paused.
    int64_t TicksAt(int64_t tick) const { return (pausedAt ? *pausedAt : tick) - *startTick; }
    // LiveSplit has heard the time of tick over this connection.
    void Heard(int64_t tick, std::uint64_t connection);
    // LiveSplit must be brought up to date again (pausegametime and the time) before any line.
    void ForgetHeard() { heardOn = 0; }
    // A connection other than the one LiveSplit last heard the time on: the run's game time
    // must be paused and set again before any other line.
    bool NeedsResync(std::uint64_t connection) const { return connection != heardOn; }
    bool UpdateDue(int64_t tick) const { return tick - lastHeard >= kTicksBetweenUpdates; }

  private:
    std::optional<int64_t> startTick;
    std::optional<int64_t> pausedAt;
    int64_t lastHeard = 0;
    std::uint64_t heardOn = 0;
};
