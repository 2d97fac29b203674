/*
 * Plain float value types with component-wise arithmetic, passed by value and mostly usable in
 * constant expressions. Vectors and rectangles start at zero while a colour starts as opaque
 * white. The Lerp overloads for vectors and colours apply the scalar one to each component.
 * Equality compares components exactly; Approximately is the tolerant test for single floats.
 */
#pragma once
// Small value types shared by the engine: vectors, colours, rectangles.

#include <cmath>

namespace engine {

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator*(float k) const { return {x * k, y * k}; }
    // The operand is a copy, so `v += v` doubles both components even though x changes first.
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    friend constexpr bool operator==(Vector2, Vector2) = default;
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Explicit, so a 2D value does not slip into 3D code unnoticed; z becomes 0.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator*(float k) const { return {x * k, y * k, z * k}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    [[nodiscard]] constexpr Vector3 Scale(Vector3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    [[nodiscard]] constexpr Vector2 xy() const { return {x, y}; }
    friend constexpr bool operator==(Vector3, Vector3) = default;
    [[nodiscard]] float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 zero() { return {0, 0, 0}; }
};

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    friend constexpr bool operator==(Vector4, Vector4) = default;
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    friend constexpr bool operator==(Color, Color) = default;
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    // All four edges count as inside: {0, 0, 10, 10} contains (10, 10), so rectangles that touch
    // share their border points. A negative width or height contains nothing.
    [[nodiscard]] constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend constexpr bool operator==(Rect, Rect) = default;
};

// `t` is not clamped: Lerp(2, 6, 0.5) is 4 and Lerp(2, 6, 1.5) is 8.
[[nodiscard]] constexpr float Lerp(float a, float b, float t) { return a + (b - a) * t; }
[[nodiscard]] constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
}
// Colour and alpha move together, so halfway from white() to clear() is {0.5, 0.5, 0.5, 0.5}, a
// half-transparent grey.
[[nodiscard]] constexpr Color Lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}
// The tolerance is absolute. From 128 up, neighbouring floats are more than 1e-5 apart, so there
// it amounts to exact equality.
[[nodiscard]] inline bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-5f; }

} // namespace engine
