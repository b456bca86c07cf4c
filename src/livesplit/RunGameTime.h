//! The game time of a run the plugin started: which lines LiveSplit must hear, and when.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

// LiveSplit's game time is kept paused and set from the game's ticks: T is (the tick of a
// decision - the tick of the run's start) / 120 s, computed from whole ticks every time so
// that no error adds up. Ticks stop while the game does not simulate (loading, a map reload,
// a paused offline game), so that time never counts. Game thread only.
class RunGameTime {
  public:
    static constexpr int64_t kTicksPerSecond = 120;
    // Ten times a second, enough for LiveSplit's display to move.
    static constexpr int64_t kTicksBetweenUpdates = 12;

    // "setgametime 12.3416667": seconds with the seven decimals of LiveSplit's time parser.
    using LineBuffer = std::array<char, 48>;
    static std::string_view SetGameTimeLine(int64_t ticks, LineBuffer& buffer);

    // A run began on this tick, over the connection with this number.
    void Start(int64_t tick, std::uint64_t connection);
    void Stop() { startTick.reset(); }
    bool Running() const { return startTick.has_value(); }

    // The run's time at tick, in ticks since its start.
    int64_t TicksAt(int64_t tick) const { return tick - *startTick; }
    // LiveSplit has heard the time of tick over this connection.
    void Heard(int64_t tick, std::uint64_t connection);
    // A connection other than the one LiveSplit last heard the time on: the run's game time
    // must be paused and set again before any other line.
    bool NeedsResync(std::uint64_t connection) const { return connection != heardOn; }
    bool UpdateDue(int64_t tick) const { return tick - lastHeard >= kTicksBetweenUpdates; }

  private:
    std::optional<int64_t> startTick;
    int64_t lastHeard = 0;
    std::uint64_t heardOn = 0;
};
