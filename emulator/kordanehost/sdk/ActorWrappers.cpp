// The actor wrappers over the simulated world: cars, balls, boost components and players.
#include "SdkAccess.h"
#include "host/BallWrapper.h"
#include "host/BoostWrapper.h"
#include "host/CarWrapper.h"
#include "host/PriWrapper.h"

using emu::World;
using emu::sdk::withWorld;

// The answer is worked out afresh on each call, so a wrapper that was live turns null once its
// object leaves the world.
bool ObjectWrapper::IsNull() const {
    return memory_address == 0 || !namesLiveObject();
}

// The base type knows no kind of object to look for, so a nonzero address alone does not make a
// plain ObjectWrapper live.
bool ObjectWrapper::namesLiveObject() const {
    return false;
}

// --- ActorWrapper ----------------------------------------------------------------------------

bool ActorWrapper::namesLiveObject() const {
    // Anything with a body passes here; the car and ball wrappers below ask for their own kind
    // instead.
    return withWorld(false, [&](World& w) { return w.findBody(memory_address) != nullptr; });
}

Vector ActorWrapper::GetLocation() const {
    return withWorld(Vector{}, [&](World& w) {
        // The pointer leads into the world's own storage, so it is used only inside the lambda,
        // while the lock is held. The caller gets a copy of the vector.
        auto* body = w.findBody(memory_address);
        // A handle that names nothing reads as the origin, just like an object that really is
        // there; IsNull() tells the two apart.
        return body ? body->location : Vector{};
    });
}

// Only the place changes. The velocity is kept, so a moving object carries on from the new
// location at the next tick.
void ActorWrapper::SetLocation(const Vector& location) {
    withWorld([&](World& w) {
        if (auto* body = w.findBody(memory_address)) {
            body->location = location;
        }
    });
}

Rotator ActorWrapper::GetRotation() const {
    return withWorld(Rotator{}, [&](World& w) {
        auto* body = w.findBody(memory_address);
        return body ? body->rotation : Rotator{};
    });
}

// Turning an object does not turn its velocity, which keeps its old direction.
void ActorWrapper::SetRotation(const Rotator& rotation) {
    withWorld([&](World& w) {
        if (auto* body = w.findBody(memory_address)) {
            body->rotation = rotation;
        }
    });
}

Vector ActorWrapper::GetVelocity() const {
    return withWorld(Vector{}, [&](World& w) {
        auto* body = w.findBody(memory_address);
        return body ? body->velocity : Vector{};
    });
}

// Gravity acts on objects that move, so giving a resting object a velocity also lets it start to
// fall.
void ActorWrapper::SetVelocity(const Vector& velocity) {
    withWorld([&](World& w) {
        if (auto* body = w.findBody(memory_address)) {
            body->velocity = velocity;
        }
    });
}

Vector ActorWrapper::GetAngularVelocity() const {
    return withWorld(Vector{}, [&](World& w) {
        auto* body = w.findBody(memory_address);
        return body ? body->angularVelocity : Vector{};
    });
}

void ActorWrapper::SetAngularVelocity(const Vector& angularVelocity, bool addToCurrent) {
    withWorld([&](World& w) {
        if (auto* body = w.findBody(memory_address)) {
            // Adding {0, 0, 1} to a spin of {0, 0, 2} gives {0, 0, 3}; without addToCurrent the
            // result is {0, 0, 1}. The read and the write share one lock, so no change made under
            // that lock is lost between them.
            body->angularVelocity =
                addToCurrent ? body->angularVelocity + angularVelocity : angularVelocity;
        }
    });
}

// Location and rotation stay as they are. With no motion left the object also stops falling, so a
// ball stopped in the air hangs there.
void ActorWrapper::Stop() {
    withWorld([&](World& w) {
        if (auto* body = w.findBody(memory_address)) {
            body->velocity = {};
            body->angularVelocity = {};
        }
    });
}

// --- VehicleWrapper and CarWrapper -----------------------------------------------------------

bool VehicleWrapper::namesLiveObject() const {
    // The handle must name a car; having a body is not enough.
    return withWorld(false, [&](World& w) { return w.findCar(memory_address) != nullptr; });
}

PriWrapper VehicleWrapper::GetPRI() const {
    return withWorld(PriWrapper(0), [&](World& w) {
        auto* car = w.findCar(memory_address);
        // A car that is gone gives handle 0, and so a null wrapper.
        return PriWrapper(car ? car->player : 0);
    });
}

BoostWrapper VehicleWrapper::GetBoostComponent() const {
    return withWorld(BoostWrapper(0), [&](World& w) {
        auto* car = w.findCar(memory_address);
        // The component has a handle of its own, kept in the car's record. The car's handle would
        // not do, as the boost calls below search by the component's.
        return BoostWrapper(car ? car->boostComponent : 0);
    });
}

// --- BoostWrapper ----------------------------------------------------------------------------

bool BoostWrapper::namesLiveObject() const {
    // A boost component has no record of its own: it lives exactly as long as a car that carries
    // its handle can be found.
    return withWorld(false, [&](World& w) { return w.findCarByBoost(memory_address) != nullptr; });
}

float BoostWrapper::GetCurrentBoostAmount() const {
    return withWorld(0.0f, [&](World& w) {
        auto* car = w.findCarByBoost(memory_address);
        // A component that is gone reads the same as an empty one.
        return car ? car->boost : 0.0f;
    });
}

void BoostWrapper::SetBoostAmount(float amount) {
    withWorld([&](World& w) {
        if (auto* car = w.findCarByBoost(memory_address)) {
            car->boost = amount;
        }
    });
}

// --- BallWrapper -----------------------------------------------------------------------------

bool BallWrapper::namesLiveObject() const {
    return withWorld(false, [&](World& w) { return w.findBall(memory_address) != nullptr; });
}

void BallWrapper::DoDestroy() {
    // The result of destroyBall() is dropped, so the caller is not told whether anything was
    // destroyed.
    withWorld([&](World& w) { w.destroyBall(memory_address); });
}

// --- PlayerReplicationInfoWrapper ------------------------------------------------------------

bool PlayerReplicationInfoWrapper::namesLiveObject() const {
    return withWorld(false, [&](World& w) { return w.findPlayer(memory_address) != nullptr; });
}

// The id is a number separate from the handle: the lookup here goes by handle, while
// World::findPlayerById() goes by id. A player that is gone gives 0.
int PlayerReplicationInfoWrapper::GetPlayerID() const {
    return withWorld(0, [&](World& w) {
        auto* player = w.findPlayer(memory_address);
        return player ? player->id : 0;
    });
}

UnrealStringWrapper PlayerReplicationInfoWrapper::GetPlayerName() const {
    return withWorld(UnrealStringWrapper(), [&](World& w) {
        auto* player = w.findPlayer(memory_address);
        return player ? UnrealStringWrapper(player->name) : UnrealStringWrapper();
    });
}
