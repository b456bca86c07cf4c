#include "BoxReach.h"

#include <algorithm>
#include <cmath>

namespace mapfile {

float ReachSquared(const OrientedBox& box) {
    const double x = box.size.X, y = box.size.Y, z = box.size.Z;
    const double half = 0.5 * std::sqrt(x * x + y * y + z * z);
    // Contains turns the point by a quaternion whose length is 1 only within a few float
    // steps, and adds the centre back before comparing, which rounds by a step of the
    // centre's largest coordinate: both are far inside this room.
    const double largest =
        std::max({std::fabs(double{box.center.X}), std::fabs(double{box.center.Y}),
                  std::fabs(double{box.center.Z}), half});
    const double reach = half * 1.001 + largest * 1e-5 + 1.0;
    return static_cast<float>(reach * reach);
}

bool WithinReach(const OrientedBox& box, float reachSquared, Vector point) {
    const float dx = point.X - box.center.X;
    const float dy = point.Y - box.center.Y;
    const float dz = point.Z - box.center.Z;
    return !(dx * dx + dy * dy + dz * dz > reachSquared);
}

}  // namespace mapfile
