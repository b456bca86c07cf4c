//! Splits Orvel's Egyptian Tomb, played together: ankhs, the secret room and every starting
//! player's true ending (8 splits). Relays its decisions to the other players, except the
//! reset of a partner who leaves while the match goes on.
#pragma once

#include <map>

#include "autosplitters/AutoSplitterComponent.h"
#include "autosplitters/WatchedValue.h"

class OrvelsEgyptianTombAutoSplitterComponent : public AutoSplitterComponent {
  public:
    // Shows the secret room in the map view.
    explicit OrvelsEgyptianTombAutoSplitterComponent(Splitwright* plugin);

    void OnEnable() override;
    void OnGameEvent(const std::string& eventName, bool isPost, void* params) override;
    std::string GetStartDescription() override;
    std::string GetSplitDescription() override;
    int32_t GetSplitCount() const override;
    std::string DescribeSegmentEnd(int32_t segment) const override;
    std::string GetSegmentName(int32_t segment) const override;
    std::string GetResetDescription() override;

    // The kismet int "ankh": ankhs collected by the players.
    WatchedValue<int32_t> ankh;
    // The players who had a car when the run started, and whether each reached the ending.
    std::map<int32_t, bool> playerReachedEnding;
    // Whether this player's game held the match's server game event at the last tick.
    bool holdsTheMatch = false;

  private:
    void OnTick();
};
