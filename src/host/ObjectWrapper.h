//! Base of every game-object wrapper: a copyable handle that may be null.
#pragma once

#include <cstdint>

#include "HostApi.h"

// A wrapper names a game object by its handle. The object may vanish at any time (a car
// leaves, a match ends); every operation on a handle that names no live object behaves as
// on a null wrapper: getters return zero values and setters do nothing. Callers still test
// `IsNull` before use, because a null result usually means "not in a game".
class KORDANE_API ObjectWrapper {
  public:
    explicit ObjectWrapper(std::uintptr_t mem = 0) : memory_address(mem) {}

    // True when the handle is zero or names no live object of this wrapper's kind.
    bool IsNull() const;
    explicit operator bool() const { return !IsNull(); }

    virtual ~ObjectWrapper() = default;
    ObjectWrapper(const ObjectWrapper&) = default;
    ObjectWrapper& operator=(const ObjectWrapper&) = default;

    std::uintptr_t memory_address;

  protected:
    // Whether the handle names a live object of this wrapper's kind; IsNull's test.
    virtual bool namesLiveObject() const;
};
