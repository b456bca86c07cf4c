//! The simulated game: the match, its cars, balls, players and kismet variables.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "ControllerInput.h"
#include "host/Rotator.h"
#include "host/Vector.h"

namespace emu {

using Handle = std::uintptr_t;

enum class GameMode { Freeplay, Online, Client, Tutorial };
enum class KismetType { Bool, Int, Float, Vector, String, ObjectList, Actor };

struct Body {
    Vector location;
    Rotator rotation;
    Vector velocity;
    Vector angularVelocity;
};

struct Car {
    Handle handle = 0;
    Handle boostComponent = 0;
    Handle player = 0;
    Body body;
    Body spawn;
    float boost = 0.0f;
    ControllerInput held;
    // The record as the game used it on the last tick, after the hooks had their say.
    ControllerInput lastUsed;
};

struct Ball {
    Handle handle = 0;
    Body body;
};

struct Player {
    Handle handle = 0;
    int id = 0;
    std::string name;
    Handle car = 0;
};

struct KismetVariable {
    Handle handle = 0;
    std::string name;
    KismetType type = KismetType::Int;
    bool boolValue = false;
    int intValue = 0;
    float floatValue = 0.0f;
    Vector vectorValue;
    std::string stringValue;
};

struct Match {
    Handle event = 0;
    Handle sequence = 0;
    std::string map;
    GameMode mode = GameMode::Freeplay;
    Handle localPlayer = 0;
    std::vector<Handle> players;  // join order; the local player first
    std::vector<Handle> balls;    // spawn order
    std::map<std::string, KismetVariable> kismet;
    // Each variable's value when it was first defined; a map reload returns to these.
    std::map<std::string, KismetVariable> kismetAtEntry;
    // Handle to variable; rebuilt whenever `kismet` gains or loses an entry.
    std::map<Handle, KismetVariable*> kismetByHandle;
};

// All state is guarded by mutex(): the game thread changes it, while the overlay thread and
// the SDK wrappers read it. The lock is recursive so SDK operations can compose. Nothing in
// World calls out to plugins.
class World {
  public:
    static constexpr int kDefaultLocalPlayerId = 1;
    static constexpr const char* kDefaultLocalPlayerName = "Player";

    // Who the local player is in every match this world enters.
    void setLocalPlayer(int id, std::string name);

    std::recursive_mutex& mutex() const { return mutex_; }

    // Replaces any current game event with a new one holding the local car and one ball.
    void enterMatch(const std::string& map, GameMode mode);
    // Removes the current game event with everything in it. Returns false when there was none.
    bool leave();
    bool inGame() const { return match_.has_value(); }
    const std::optional<Match>& match() const { return match_; }
    std::optional<Match>& match() { return match_; }

    // Map reload: a fresh game event for the same map and mode, kismet back to its entry values.
    void reloadMatch();

    // Defines a variable of the main sequence or changes its kind and value. The first
    // definition of a name also sets its entry value. False outside a game.
    bool defineKismet(const KismetVariable& variable);
    bool removeKismet(const std::string& name);

    Handle spawnBall(const Vector& location);
    bool destroyBall(Handle ball);
    Handle addPlayer(int id, const std::string& name, const Vector& location);
    bool removePlayer(int id);
    Player* findPlayerById(int id);

    Car* findCar(Handle handle);
    Car* findCarByBoost(Handle boost);
    Ball* findBall(Handle handle);
    Body* findBody(Handle handle);
    Player* findPlayer(Handle handle);
    KismetVariable* findKismet(Handle handle);
    Car* localCar();
    // Every player of the match has one car: the cars in the players' join order.
    std::vector<Car*> cars();
    std::size_t carCount();
    // The car of the player at index, or 0.
    Handle carAt(std::size_t index);

    // Every car back at its spawn point, standing still.
    void resetPlayers();

    // Motion of one tick: location += velocity * dt * gameSpeed. Objects that move also fall
    // with gravity (world units per second squared) down to the ground they rest on; an object
    // standing still stays where it was put, as there is no collision to hold it up.
    void advance(float dt, float gameSpeed, float gravity);

    Handle newHandle();

  private:
    void reindexKismet();

    mutable std::recursive_mutex mutex_;
    std::optional<Match> match_;
    std::map<Handle, Car> cars_;
    std::map<Handle, Ball> balls_;
    std::map<Handle, Player> players_;
    Handle nextHandle_ = 0x7f3a00001000;
    int localPlayerId_ = kDefaultLocalPlayerId;
    std::string localPlayerName_ = kDefaultLocalPlayerName;
};

}  // namespace emu
