// Four-component 32-bit float vector shared by native code and scripts.
#pragma once

// Carries four floats with exact equality and no arithmetic. A default value is zero in w too,
// unlike Quaternionf, and indexing accepts 0 to 3 unchecked.
struct Vector4f
{
    float x, y, z, w;

    Vector4f() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    Vector4f(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    bool operator==(const Vector4f& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Vector4f& o) const { return !(*this == o); }
};
static_assert(sizeof(Vector4f) == 16, "Vector4f is four floats");
