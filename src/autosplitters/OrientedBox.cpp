/*
 * Tests a point against a turned box by turning the point back instead of the box. Contains builds
 * a quaternion from the negated rotation, applies it to the offset from the centre, and compares
 * the result with plain axis-aligned bounds.
 */
#include "OrientedBox.h"

#include <cmath>

namespace {

// Half of one rotation unit in radians (pi / 65536), as the 32-bit float three steps above
// the nearest one.
constexpr float kHalfUnitRadians = 4.7936912e-5f;

struct Quaternion {
    float x, y, z, w;
};

// The order of the factors matters: swapping a and b changes the sign of the cross terms.
Quaternion Multiply(const Quaternion& a, const Quaternion& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

}  // namespace

bool OrientedBox::Contains(Vector point) const {
    // Quaternions take half angles: a yaw of 16384 units gives about -0.785 radians here, half of
    // a quarter turn back.
    const float hp = static_cast<float>(-rotation.Pitch) * kHalfUnitRadians;
    const float hy = static_cast<float>(-rotation.Yaw) * kHalfUnitRadians;
    const float hr = static_cast<float>(-rotation.Roll) * kHalfUnitRadians;
    const float sp = std::sin(hp), cp = std::cos(hp);
    const float sy = std::sin(hy), cy = std::cos(hy);
    const float sr = std::sin(hr), cr = std::cos(hr);
    const Quaternion q{cr * sp * sy - sr * cp * cy, -cr * sp * cy - sr * cp * sy,
                       cr * cp * sy - sr * sp * cy, cr * cp * cy + sr * sp * sy};
    // q has unit length up to rounding, so its conjugate serves as its inverse.
    const Quaternion conjugate{-q.x, -q.y, -q.z, q.w};
    const Vector d = point - center;
    const Quaternion turned = Multiply(Multiply(q, {d.X, d.Y, d.Z, 0.0f}), conjugate);
    const Vector p = Vector{turned.x, turned.y, turned.z} + center;
    auto within = [](float value, float middle, float extent) {
        return middle - extent * 0.5f <= value && value <= middle + extent * 0.5f;
    };
    return within(p.X, center.X, size.X) && within(p.Y, center.Y, size.Y) &&
           within(p.Z, center.Z, size.Z);
}
