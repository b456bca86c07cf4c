//! A box in the world, turned about its centre, and whether a point lies inside it.
#pragma once

#include "host/Rotator.h"
#include "host/Vector.h"

// A plain value, never changed after construction.
struct OrientedBox {
    Vector center;
    // Full edge lengths along the box's own axes.
    Vector size;
    // In rotation units, 65536 to a turn.
    Rotator rotation;

    constexpr OrientedBox(Vector center, Vector size, Rotator rotation)
        : center(center), size(size), rotation(rotation) {}

    // Turns the point by the negated rotator about the centre, then tests every axis with
    // inclusive bounds, in 32-bit floats; a NaN coordinate is outside. For a box turned about
    // one axis this is the exact test.
    bool Contains(Vector point) const;
};
