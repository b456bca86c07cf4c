/*
 * Holds the simulated game's state: at most one match with its players, cars, balls and Kismet
 * variables, which other code reaches by handle. Entering a match wipes the previous one, then
 * adds the local player and a ball; a reload does the same and puts back the other players and the
 * Kismet variables. Objects live in maps keyed by handle while the match keeps their handles in
 * order, so both must change together. Public methods lock the mutex and call one another while
 * holding it, so it has to be recursive. The lookups return pointers into the maps that outlive
 * the lock; don't keep one across a call that removes its object.
 */
#include "World.h"

namespace emu {
namespace {

// The Z of both spawn points equals the resting height used by move() below, so cars and the ball
// start on the ground.
constexpr Vector kLocalSpawn{0.0f, -4608.0f, 17.0f};
constexpr Rotator kSpawnFacing{0, 16384, 0};
constexpr Vector kBallSpawn{0.0f, 0.0f, 93.15f};
constexpr float kStartingBoost = 0.333f;

}  // namespace

// Takes effect at the next enterMatch or reloadMatch; a local player already in the match keeps
// its id and name.
void World::setLocalPlayer(int id, std::string name) {
    std::lock_guard lock(mutex_);
    localPlayerId_ = id;
    localPlayerName_ = std::move(name);
}

// Takes no lock itself, so the caller must hold the mutex. The counter runs on across matches.
Handle World::newHandle() {
    // Handles look like object addresses and are never reused, so a stale handle can never
    // name a newer object.
    Handle handle = nextHandle_;
    nextHandle_ += 0x40;
    return handle;
}

void World::enterMatch(const std::string& map, GameMode mode) {
    std::lock_guard lock(mutex_);
    leave();
    Match match;
    match.event = newHandle();
    match.sequence = newHandle();
    match.map = map;
    match.mode = mode;
    // The match must be in place first: addPlayer and spawnBall add nothing and return 0 without
    // one.
    match_ = std::move(match);
    match_->localPlayer = addPlayer(localPlayerId_, localPlayerName_, kLocalSpawn);
    spawnBall(kBallSpawn);
}

bool World::leave() {
    std::lock_guard lock(mutex_);
    if (!match_) {
        return false;
    }
    cars_.clear();
    balls_.clear();
    players_.clear();
    match_.reset();
    return true;
}

void World::reloadMatch() {
    std::lock_guard lock(mutex_);
    if (!match_) {
        return;
    }
    // Copies, not references, because enterMatch destroys the current match before building the
    // new one.
    const std::string map = match_->map;
    const GameMode mode = match_->mode;
    auto entry = match_->kismetAtEntry;
    std::vector<std::pair<int, std::string>> others;
    for (Handle handle : match_->players) {
        const Player& player = players_.at(handle);
        if (handle != match_->localPlayer) {
            others.emplace_back(player.id, player.name);
        }
    }
    enterMatch(map, mode);
    // Variables get fresh handles, so those from before the reload find nothing. Both maps receive
    // the same ones, which keeps them consistent for the next reload.
    for (auto& [name, variable] : entry) {
        variable.handle = newHandle();
    }
    match_->kismet = entry;
    match_->kismetAtEntry = std::move(entry);
    reindexKismet();
    for (const auto& [id, name] : others) {
        addPlayer(id, name, kLocalSpawn);
    }
}

bool World::defineKismet(const KismetVariable& variable) {
    std::lock_guard lock(mutex_);
    if (!match_) {
        return false;
    }
    // Redefining a variable replaces its contents but keeps its handle, so handles already given
    // out still work.
    auto [it, inserted] = match_->kismet.try_emplace(variable.name, variable);
    const Handle handle = inserted ? newHandle() : it->second.handle;
    it->second = variable;
    it->second.handle = handle;
    // Keeps the first definition only: a variable defined as A and later as B is A again after a
    // reload.
    match_->kismetAtEntry.try_emplace(variable.name, it->second);
    reindexKismet();
    return true;
}

bool World::removeKismet(const std::string& name) {
    std::lock_guard lock(mutex_);
    if (!match_ || match_->kismet.erase(name) == 0) {
        return false;
    }
    match_->kismetAtEntry.erase(name);
    reindexKismet();
    return true;
}

Handle World::spawnBall(const Vector& location) {
    std::lock_guard lock(mutex_);
    if (!match_) {
        return 0;
    }
    Ball ball;
    ball.handle = newHandle();
    ball.body.location = location;
    balls_.emplace(ball.handle, ball);
    match_->balls.push_back(ball.handle);
    return ball.handle;
}

bool World::destroyBall(Handle ball) {
    std::lock_guard lock(mutex_);
    if (!match_ || balls_.erase(ball) == 0) {
        return false;
    }
    std::erase(match_->balls, ball);
    return true;
}

Handle World::addPlayer(int id, const std::string& name, const Vector& location) {
    std::lock_guard lock(mutex_);
    // Ids are unique within a match; a second player with the same id is refused with 0.
    if (!match_ || findPlayerById(id) != nullptr) {
        return 0;
    }
    Player player;
    player.handle = newHandle();
    player.id = id;
    player.name = name;
    Car car;
    car.handle = newHandle();
    car.boostComponent = newHandle();
    car.player = player.handle;
    car.body.location = location;
    car.body.rotation = kSpawnFacing;
    // Taken once location and rotation are set, as resetPlayers puts the car back to exactly this
    // body.
    car.spawn = car.body;
    car.boost = kStartingBoost;
    player.car = car.handle;
    cars_.emplace(car.handle, car);
    players_.emplace(player.handle, player);
    match_->players.push_back(player.handle);
    return player.handle;
}

bool World::removePlayer(int id) {
    std::lock_guard lock(mutex_);
    Player* player = findPlayerById(id);
    // Players exist only during a match, so a player found means match_ can be dereferenced. The
    // local player cannot be removed.
    if (player == nullptr || player->handle == match_->localPlayer) {
        return false;
    }
    const Handle handle = player->handle;
    cars_.erase(player->car);
    players_.erase(handle);
    std::erase(match_->players, handle);
    return true;
}

Player* World::findPlayerById(int id) {
    std::lock_guard lock(mutex_);
    for (auto& [handle, player] : players_) {
        if (player.id == id) {
            return &player;
        }
    }
    return nullptr;
}

Car* World::findCar(Handle handle) {
    std::lock_guard lock(mutex_);
    auto it = cars_.find(handle);
    return it == cars_.end() ? nullptr : &it->second;
}

Car* World::findCarByBoost(Handle boost) {
    std::lock_guard lock(mutex_);
    for (auto& [handle, car] : cars_) {
        if (car.boostComponent == boost) {
            return &car;
        }
    }
    return nullptr;
}

Ball* World::findBall(Handle handle) {
    std::lock_guard lock(mutex_);
    auto it = balls_.find(handle);
    return it == balls_.end() ? nullptr : &it->second;
}

Body* World::findBody(Handle handle) {
    std::lock_guard lock(mutex_);
    // Cars and balls draw handles from one counter, so a handle can match only one of the two.
    if (Car* car = findCar(handle)) {
        return &car->body;
    }
    if (Ball* ball = findBall(handle)) {
        return &ball->body;
    }
    return nullptr;
}

Player* World::findPlayer(Handle handle) {
    std::lock_guard lock(mutex_);
    auto it = players_.find(handle);
    return it == players_.end() ? nullptr : &it->second;
}

KismetVariable* World::findKismet(Handle handle) {
    std::lock_guard lock(mutex_);
    if (!match_) {
        return nullptr;
    }
    auto it = match_->kismetByHandle.find(handle);
    return it == match_->kismetByHandle.end() ? nullptr : it->second;
}

// The index points into the kismet map's own elements, so it must be rebuilt after every
// insertion, removal or replacement of that map. Needs a match and the mutex held.
void World::reindexKismet() {
    match_->kismetByHandle.clear();
    for (auto& [name, variable] : match_->kismet) {
        match_->kismetByHandle.emplace(variable.handle, &variable);
    }
}

Car* World::localCar() {
    std::lock_guard lock(mutex_);
    if (!match_) {
        return nullptr;
    }
    Player* player = findPlayer(match_->localPlayer);
    return player == nullptr ? nullptr : findCar(player->car);
}

std::vector<Car*> World::cars() {
    std::lock_guard lock(mutex_);
    std::vector<Car*> result;
    if (!match_) {
        return result;
    }
    // Follows the order in which players were added, the local player first, which is also the
    // order carAt indexes.
    for (Handle handle : match_->players) {
        if (Car* car = findCar(players_.at(handle).car)) {
            result.push_back(car);
        }
    }
    return result;
}

std::size_t World::carCount() {
    std::lock_guard lock(mutex_);
    return match_ ? match_->players.size() : 0;
}

Handle World::carAt(std::size_t index) {
    std::lock_guard lock(mutex_);
    if (!match_ || index >= match_->players.size()) {
        return 0;
    }
    return players_.at(match_->players[index]).car;
}

// Boost and the balls are left as they are.
void World::resetPlayers() {
    std::lock_guard lock(mutex_);
    for (auto& [handle, car] : cars_) {
        car.body = car.spawn;
    }
}

namespace {

constexpr float kCarRestingHeight = 17.0f;
constexpr float kBallRestingHeight = 93.15f;

void move(Body& body, float step, float gravity, float restingHeight) {
    // A body with no velocity skips gravity too, so one placed in the air hangs there until
    // something moves it.
    if (body.velocity == Vector{}) {
        return;
    }
    // Velocity changes before location, so the new speed already counts in this step. With gravity
    // -650 and step 0.01, a car at height 17.1 falling at 10 speeds up to 16.5 and would reach
    // 16.935; it is set to 17 and its fall stops, while X and Y velocity carry on.
    body.velocity.Z += gravity * step;
    body.location = body.location + body.velocity * step;
    if (body.location.Z < restingHeight && body.velocity.Z < 0.0f) {
        body.location.Z = restingHeight;
        body.velocity.Z = 0.0f;
    }
}

}  // namespace

void World::advance(float dt, float gameSpeed, float gravity) {
    std::lock_guard lock(mutex_);
    // Game speed scales time itself, so it slows gravity along with movement: dt 0.02 at speed 0.5
    // is a step of 0.01.
    const float step = dt * gameSpeed;
    for (auto& [handle, car] : cars_) {
        move(car.body, step, gravity, kCarRestingHeight);
    }
    for (auto& [handle, ball] : balls_) {
        move(ball.body, step, gravity, kBallRestingHeight);
    }
}

}  // namespace emu
