//! A quick test that a point lies far outside a box, so that a tick with many box rules
//! costs a few multiplications for most of them.
#pragma once

#include "autosplitters/OrientedBox.h"

namespace mapfile {

// The square of a distance from the box's centre beyond which OrientedBox::Contains holds for
// no point: half the box's diagonal, with room for that test's rounding in 32-bit floats.
float ReachSquared(const OrientedBox& box);

// False only where Contains is false too: the point lies beyond the reach from the centre. A
// NaN coordinate is within reach (Contains then says it is outside).
bool WithinReach(const OrientedBox& box, float reachSquared, Vector point);

}  // namespace mapfile
