//! A live view of a game-owned list of objects.
#pragma once

#include <cstdint>

#include "HostApi.h"

namespace kordane_sdk {
enum class ArrayKind : int { Cars = 0, Balls = 1 };
KORDANE_API bool ArrayIsNull(std::uintptr_t owner, ArrayKind kind);
KORDANE_API int ArrayCount(std::uintptr_t owner, ArrayKind kind);
KORDANE_API std::uintptr_t ArrayGet(std::uintptr_t owner, ArrayKind kind, int index);
}  // namespace kordane_sdk

// Count and Get read the game's list at the moment of the call, so the count may change
// between two calls when objects are created or destroyed in between. Get outside
// 0..Count()-1 returns a null wrapper.
template <typename T>
class ArrayWrapper {
  public:
    ArrayWrapper(std::uintptr_t owner, kordane_sdk::ArrayKind kind) : owner_(owner), kind_(kind) {}

    bool IsNull() const { return kordane_sdk::ArrayIsNull(owner_, kind_); }
    int Count() const { return kordane_sdk::ArrayCount(owner_, kind_); }
    T Get(int index) const { return T(kordane_sdk::ArrayGet(owner_, kind_, index)); }

  private:
    std::uintptr_t owner_;
    kordane_sdk::ArrayKind kind_;
};
