// Two-component 32-bit float vector shared by native code and scripts.
#pragma once

// Carries two floats with component-wise arithmetic. Equality is exact, unlike the tolerant
// comparison of Vector3f, so results that differ by rounding are unequal. Indexing steps from x to
// y without a check, so i must be 0 or 1.
struct Vector2f
{
    float x, y;

    Vector2f() : x(0.0f), y(0.0f) {}
    Vector2f(float inX, float inY) : x(inX), y(inY) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f operator+(const Vector2f& o) const { return Vector2f(x + o.x, y + o.y); }
    Vector2f operator-(const Vector2f& o) const { return Vector2f(x - o.x, y - o.y); }
    Vector2f operator*(float s) const { return Vector2f(x * s, y * s); }
    bool operator==(const Vector2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vector2f& o) const { return !(*this == o); }
};
static_assert(sizeof(Vector2f) == 8, "Vector2f is two floats");
