#include "OrvelsEgyptianTombAutoSplitterComponent.h"

#include <iterator>

#include <vector>

#include "GameEventNames.h"
#include "Splitwright.h"
#include "autosplitters/SegmentNames.h"
#include "components/KismetVariableManager.h"

namespace {

constexpr const char* kAnkh = "ankh";
constexpr float kStartBarrierY = 5460.0f;
constexpr int32_t kAnkhsPerSplit = 5;
constexpr int32_t kLastAnkhSegment = 6;
constexpr int32_t kSecretRoomSegment = 7;
constexpr int32_t kTrueEndingSegment = 8;
constexpr float kTrueEndingHeight = 10450.0f;

// The secret room's floor area; every bound excluded.
struct Area {
    float minX, maxX, minY, maxY;
    constexpr bool Contains(const Vector& at) const {
        return at.X > minX && at.X < maxX && at.Y > minY && at.Y < maxY;
    }
};
constexpr Area kSecretRoom{25480.0f, 26710.0f, -8080.0f, -5920.0f};

// Calls fn(car, player) for every car that has a player. The count is read again before every
// step: cars may leave while the rules run.
template <typename Fn>
void ForEachPlayersCar(const ArrayWrapper<CarWrapper>& cars, Fn fn) {
    for (int i = 0; i < cars.Count(); ++i) {
        CarWrapper car = cars.Get(i);
        if (car.IsNull()) {
            continue;
        }
        PriWrapper player = car.GetPRI();
        if (!player.IsNull()) {
            fn(car, player);
        }
    }
}

// Five ankhs a segment, then the secret room and the true ending.
constexpr const char* kSegmentNames[] = {"5 Ankhs",  "10 Ankhs", "15 Ankhs",    "20 Ankhs",
                                         "25 Ankhs", "30 Ankhs", "Secret Room", "True Ending"};
static_assert(std::size(kSegmentNames) == kTrueEndingSegment);

}  // namespace

OrvelsEgyptianTombAutoSplitterComponent::OrvelsEgyptianTombAutoSplitterComponent(
    Splitwright* plugin)
    : AutoSplitterComponent(plugin) {
    // The room has no ceiling: its floor area is the footprint.
    SplitVolume room;
    room.centerX = (kSecretRoom.minX + kSecretRoom.maxX) * 0.5f;
    room.centerY = (kSecretRoom.minY + kSecretRoom.maxY) * 0.5f;
    room.sizeX = kSecretRoom.maxX - kSecretRoom.minX;
    room.sizeY = kSecretRoom.maxY - kSecretRoom.minY;
    room.firstSegment = room.lastSegment = kSecretRoomSegment;
    room.label = std::to_string(kSecretRoomSegment);
    room.rule = "Split: " + DescribeSegmentEnd(kSecretRoomSegment);
    mapView.ShowVolumes({room});
}

void OrvelsEgyptianTombAutoSplitterComponent::OnEnable() {
    ankh.Load(kismet->GetInt(kAnkh));
}

void OrvelsEgyptianTombAutoSplitterComponent::OnGameEvent(const std::string& eventName, bool isPost,
                                                          void*) {
    namespace events = splitwright::events;
    if (!isPost) {
        return;
    }
    if (eventName == events::kSoccarDestroyed) {
        // Only the player holding the match ends it for everyone by leaving; a partner who
        // leaves ends the run for themselves alone, and the others play on.
        Reset(holdsTheMatch);
        holdsTheMatch = false;
        playerReachedEnding.clear();
    } else if (eventName == events::kSetVehicleInput) {
        OnTick();
    }
}

void OrvelsEgyptianTombAutoSplitterComponent::OnTick() {
    ankh.Update(kismet->GetInt(kAnkh));
    ServerWrapper server = plugin->gameWrapper->GetGameEventAsServer();
    holdsTheMatch = !server.IsNull();
    if (server.IsNull()) {
        return;
    }
    ArrayWrapper<CarWrapper> cars = server.GetCars();
    if (cars.IsNull()) {
        return;
    }
    if (segment == 0) {
        // The cars after the starting one are still listed: every player with a car on this
        // tick is in the run.
        std::vector<int32_t> players;
        ForEachPlayersCar(cars, [&](CarWrapper& car, PriWrapper& player) {
            players.push_back(player.GetPlayerID());
            if (segment == 0 && car.GetLocation().Y >= kStartBarrierY) {
                Start(true);
            }
        });
        if (segment == 1) {
            playerReachedEnding.clear();
            for (int32_t id : players) {
                playerReachedEnding[id] = false;
            }
        }
    } else if (segment >= 1 && segment <= kLastAnkhSegment) {
        if (ankh.current > ankh.old && ankh.current >= kAnkhsPerSplit * segment) {
            Split(true);
        }
    } else if (segment == kSecretRoomSegment) {
        // The count is read again before every step: cars may leave while the rules run.
        for (int i = 0; i < cars.Count(); ++i) {
            CarWrapper car = cars.Get(i);
            if (!car.IsNull() && kSecretRoom.Contains(car.GetLocation()) &&
                segment == kSecretRoomSegment) {
                Split(true);
                break;
            }
        }
    } else if (segment == kTrueEndingSegment) {
        ForEachPlayersCar(cars, [&](CarWrapper& car, PriWrapper& player) {
            auto entry = playerReachedEnding.find(player.GetPlayerID());
            if (entry != playerReachedEnding.end() && !entry->second &&
                car.GetLocation().Z > kTrueEndingHeight) {
                entry->second = true;
            }
        });
        bool everyoneThere = true;
        for (const auto& [id, reached] : playerReachedEnding) {
            everyoneThere = everyoneThere && reached;
        }
        if (everyoneThere) {
            Split(true);
        }
    }
}

std::string OrvelsEgyptianTombAutoSplitterComponent::GetStartDescription() {
    return "The timer will start when you cross the barrier at the start.";
}

std::string OrvelsEgyptianTombAutoSplitterComponent::GetSplitDescription() {
    return "The timer will split every 5 ankhs collected, gaining access to the secret room,\n and "
           "once all players complete the true ending (8 splits in total).";
}

std::string OrvelsEgyptianTombAutoSplitterComponent::GetResetDescription() {
    return "The timer will reset after leaving the map.";
}

int32_t OrvelsEgyptianTombAutoSplitterComponent::GetSplitCount() const {
    return kTrueEndingSegment;
}

std::string OrvelsEgyptianTombAutoSplitterComponent::DescribeSegmentEnd(int32_t segment) const {
    if (segment == 0) {
        return "a car crosses the barrier at the start";
    }
    if (segment <= kLastAnkhSegment) {
        return "ankh rises to " + std::to_string(kAnkhsPerSplit * segment) + " or more";
    }
    if (segment == kSecretRoomSegment) {
        return "a car enters the secret room";
    }
    return "every player's car rises above the true ending";
}

std::string OrvelsEgyptianTombAutoSplitterComponent::GetSegmentName(int32_t segment) const {
    return SegmentNameIn(kSegmentNames, segment);
}
