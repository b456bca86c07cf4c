// Game event, server and array wrappers over the simulated match.
#include "SdkAccess.h"
#include "host/ArrayWrapper.h"
#include "host/GameEventWrapper.h"
#include "host/ServerWrapper.h"

using emu::GameMode;
using emu::World;
using emu::sdk::withWorld;

namespace {

// inGame() has to come first: outside a game the optional match is empty and must not be
// dereferenced.
bool isEvent(World& w, std::uintptr_t handle) {
    return w.inGame() && w.match()->event == handle;
}

}  // namespace

namespace kordane_sdk {

// An array is just its owner's address and a kind, so it is null when the owner is not the current
// event. An array with no elements is not null.
bool ArrayIsNull(std::uintptr_t owner, ArrayKind) {
    return withWorld(true, [&](World& w) { return !isEvent(w, owner); });
}

int ArrayCount(std::uintptr_t owner, ArrayKind kind) {
    return withWorld(0, [&](World& w) {
        // Checked under the same lock as the count, so the match cannot change in between.
        if (!isEvent(w, owner)) {
            return 0;
        }
        return static_cast<int>(kind == ArrayKind::Cars ? w.carCount() : w.match()->balls.size());
    });
}

std::uintptr_t ArrayGet(std::uintptr_t owner, ArrayKind kind, int index) {
    return withWorld(std::uintptr_t{0}, [&](World& w) -> std::uintptr_t {
        // A negative index is turned away before the cast below, where -1 would become a huge
        // unsigned value.
        if (!isEvent(w, owner) || index < 0) {
            return 0;
        }
        if (kind == ArrayKind::Cars) {
            // carAt() does its own upper range check and gives 0 past the end.
            return w.carAt(static_cast<std::size_t>(index));
        }
        const auto& balls = w.match()->balls;
        // With two balls, indexes 0 and 1 give their handles and index 2 gives 0.
        return index < static_cast<int>(balls.size()) ? balls[index] : 0;
    });
}

}  // namespace kordane_sdk

bool GameEventWrapper::namesLiveObject() const {
    return withWorld(false, [&](World& w) { return isEvent(w, memory_address); });
}

ArrayWrapper<CarWrapper> GameEventWrapper::GetCars() const {
    return {memory_address, kordane_sdk::ArrayKind::Cars};
}

bool ServerWrapper::namesLiveObject() const {
    return withWorld(false, [&](World& w) {
        // On a client the event is live as a GameEventWrapper but null as a server, which turns
        // the server calls below into no-ops or null results.
        return isEvent(w, memory_address) && w.match()->mode != GameMode::Client;
    });
}

ArrayWrapper<BallWrapper> ServerWrapper::GetGameBalls() const {
    // Owner 0 makes the array null as well. The array functions do not look at the mode, so with
    // the real address a client would still see the balls.
    return {IsNull() ? 0 : memory_address, kordane_sdk::ArrayKind::Balls};
}

CarWrapper ServerWrapper::GetGameCar() const {
    if (IsNull()) {
        return CarWrapper(0);
    }
    return withWorld(CarWrapper(0), [&](World& w) {
        auto* car = w.localCar();
        return CarWrapper(car ? car->handle : 0);
    });
}

BallWrapper ServerWrapper::GetBall() const {
    if (IsNull()) {
        return BallWrapper(0);
    }
    return withWorld(BallWrapper(0), [&](World& w) {
        const auto& balls = w.match()->balls;
        // Balls are kept in spawn order, so this is the oldest one still in the match.
        return BallWrapper(balls.empty() ? 0 : balls.front());
    });
}

void ServerWrapper::ResetPlayers() {
    if (!IsNull()) {
        withWorld([](World& w) { w.resetPlayers(); });
    }
}

// The two unnamed flags have no effect; only the location matters.
BallWrapper ServerWrapper::SpawnBall(const Vector& location, bool, bool) {
    if (IsNull()) {
        return BallWrapper(0);
    }
    return withWorld(BallWrapper(0), [&](World& w) { return BallWrapper(w.spawnBall(location)); });
}
