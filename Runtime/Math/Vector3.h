// Three-component 32-bit float vector, the engine's most used value type, and its small helpers.
#pragma once

#include <cmath>

// Provides the three-float value type and the inline products, lengths and comparisons built on
// it. Arithmetic is component-wise and returns new values, while the compound operators change the
// vector in place. Lengths all go through Dot, and both equality operators are tolerant, so equal
// vectors may still differ in their low bits. Code that needs an exact match must compare
// components.
struct Vector3f
{
    float x, y, z;

    constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    // Steps from x through adjacent floats; i must be 0 to 2 and is not checked.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }

    Vector3f operator+(const Vector3f& o) const { return Vector3f(x + o.x, y + o.y, z + o.z); }
    Vector3f operator-(const Vector3f& o) const { return Vector3f(x - o.x, y - o.y, z - o.z); }
    Vector3f operator-() const { return Vector3f(-x, -y, -z); }
    Vector3f operator*(float s) const { return Vector3f(x * s, y * s, z * s); }
    Vector3f operator/(float s) const { return Vector3f(x / s, y / s, z / s); }
    Vector3f& operator+=(const Vector3f& o)
    {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vector3f& operator-=(const Vector3f& o)
    {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    // s is taken by value, so scaling a vector by one of its own components uses the old value for
    // all three.
    Vector3f& operator*=(float s)
    {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    Vector3f& operator/=(float s)
    {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    // Approximate equality shared with scripts: squared distance below 9.9999994e-11.
    bool operator==(const Vector3f& o) const;
    bool operator!=(const Vector3f& o) const { return !(*this == o); }

    // The constexpr constructor and literal arguments make these constants ready before any
    // dynamic initialiser runs, so other static objects may read them.
    static const Vector3f zero;
    static const Vector3f one;
    static const Vector3f xAxis;
    static const Vector3f yAxis;
    static const Vector3f zAxis;
};
static_assert(sizeof(Vector3f) == 12, "Vector3f is three floats");

inline Vector3f operator*(float s, const Vector3f& v) { return v * s; }
inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: X cross Y is Z, and swapping the arguments negates the result. Parallel inputs
// give zero.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
// v must not be zero, since 0 / 0 gives NaN; NormalizeRobust covers that case.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
// A comparison with NaN is false, so b's component is taken whenever either one is NaN.
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
// Compares squares to avoid a root. The test is strict, so a tolerance of 0 rejects even identical
// vectors.
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float tolerance)
{
    return SqrMagnitude(a - b) < tolerance * tolerance;
}

// Unit vector along v that survives tiny and huge components; invLength gets 1/|v| (0 for a zero vector).
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);
// Makes a unit, and b a unit vector perpendicular to it.
void OrthoNormalize(Vector3f& a, Vector3f& b);
// Some unit vector perpendicular to n.
Vector3f OrthoNormalVectorFast(const Vector3f& n);
