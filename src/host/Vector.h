//! The host's position and velocity value type: three 32-bit floats in world units.
#pragma once

#include <cmath>

// Value arithmetic whose operators return new vectors and leave their operands unchanged.
struct Vector {
    float X = 0.0f;
    float Y = 0.0f;
    float Z = 0.0f;

    constexpr Vector() = default;
    constexpr Vector(float x, float y, float z) : X(x), Y(y), Z(z) {}

    constexpr Vector operator+(const Vector& other) const {
        return {X + other.X, Y + other.Y, Z + other.Z};
    }
    constexpr Vector operator-(const Vector& other) const {
        return {X - other.X, Y - other.Y, Z - other.Z};
    }
    constexpr Vector operator*(float factor) const { return {X * factor, Y * factor, Z * factor}; }
    // Exact comparison without tolerance; a NaN component makes a vector unequal to itself.
    constexpr bool operator==(const Vector&) const = default;

    // (3, 4, 0) gives 5; squares of components near 1e20 exceed the float range.
    float magnitude() const { return std::sqrt(X * X + Y * Y + Z * Z); }
};
