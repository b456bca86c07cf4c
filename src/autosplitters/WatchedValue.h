//! A level-script value as the auto splitters watch it: the previous and the current read.
#pragma once

#include <limits>

// Each tick a rule first keeps the old value, reads the new one, then compares them; a
// value that rises from A to B has old A and current B on the same tick.
template <typename T>
struct WatchedValue {
    T old{};
    T current{};

    // The tick's read: the current value becomes the old one.
    void Update(const T& next) {
        old = current;
        current = next;
    }
    // Loads the value without a rule, as OnEnable does; the next tick compares against it.
    void Load(const T& value) { current = value; }
    bool Changed(const T& from, const T& to) const { return old == from && current == to; }
    bool Became(const T& to) const { return current == to && old != to; }
    // A runner can type any value into the Kismet Editor: there is no step up from the
    // largest value (old + 1 would overflow).
    bool SteppedUp() const { return old != std::numeric_limits<T>::max() && current == old + 1; }
};
