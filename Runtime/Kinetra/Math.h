// The animation runtime's value types, float4 and xform, with the lane-wise operations of value-array
// blending and the two transform blends. Everything works on four lanes at once and is inlined.
//
// Rules kept: a quaternion whose squared length is zero, denormal, infinite or NaN normalises to the identity (this
// covers `xformWeight` at weight 0 and all-zero weighted sums); the Newton step is r + r(1 - d r^2)/2, which rounds
// to exactly 1 for unit lengths, so identity poses stay identities.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#define KINETRA_HAVE_SSE 1
#endif

namespace kinetra
{
namespace math
{

// Four 32-bit floats: a position or scale (w meaningless), a quaternion (x, y, z vector part, w scalar)
// or a scalar weight held in every lane.
struct alignas(16) float4
{
    float x, y, z, w;

    constexpr float4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr float4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    explicit constexpr float4(float s) : x(s), y(s), z(s), w(s) {}

    float4 operator+(const float4& o) const { return float4(x + o.x, y + o.y, z + o.z, w + o.w); }
    float4 operator-(const float4& o) const { return float4(x - o.x, y - o.y, z - o.z, w - o.w); }
    float4 operator*(const float4& o) const { return float4(x * o.x, y * o.y, z * o.z, w * o.w); }
    float4 operator-() const { return float4(-x, -y, -z, -w); }
    bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const float4& o) const { return !(*this == o); }
};
static_assert(sizeof(float4) == 16 && alignof(float4) == 16, "float4 is four floats, 16-byte aligned");

inline float4 QuaternionIdentity() { return float4(0.0f, 0.0f, 0.0f, 1.0f); }

// Translation, rotation, scale. The identity is t (0, 0, 0, 0), q (0, 0, 0, 1), s (1, 1, 1, 1).
struct alignas(16) xform
{
    float4 t;
    float4 q;
    float4 s;

    xform() : t(0.0f, 0.0f, 0.0f, 0.0f), q(0.0f, 0.0f, 0.0f, 1.0f), s(1.0f, 1.0f, 1.0f, 1.0f) {}
    xform(const float4& at, const float4& aq, const float4& as) : t(at), q(aq), s(as) {}
};
static_assert(sizeof(xform) == 48, "xform is three float4");

inline float4 float4Zero() { return float4(0.0f, 0.0f, 0.0f, 0.0f); }
// a + b * c
inline float4 float4MulAdd(const float4& a, const float4& b, const float4& c) { return a + b * c; }
inline float4 float4Sub(const float4& a, const float4& b) { return a - b; }
// a + (b - c) * d
inline float4 float4AddDelta(const float4& a, const float4& b, const float4& c, const float4& d)
{
    return a + (b - c) * d;
}
// a + (b - a) * t
inline float4 float4Lerp(const float4& a, const float4& b, const float4& t) { return a + (b - a) * t; }

// Sum of the squares of the four lanes.
// std::trunc and the fraction std::modf gives, without the library calls and with the same results: signed
// zeros (-0.5 truncates to -0, -1 leaves a fraction of -0), infinities (a fraction of 0 of their sign) and
// NaN (NaN both). Below 2^23 the conversion to an integer truncates exactly; from there on every float is
// whole already.
inline float Truncate(float x)
{
    if (std::fabs(x) < 8388608.0f)
        return std::copysign(float(int32_t(x)), x);
    return x;
}
inline float Fraction(float x)
{
    if (std::isinf(x))
        return std::copysign(0.0f, x);
    return std::copysign(x - Truncate(x), x);
}

inline float Dot4(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

// The reciprocal square root shared by every blend: the processor's estimate refined by two
// Newton-Raphson steps, r = r * (3 - d * r * r) / 2, evaluated as r + r * (1 - d * r * r) / 2 (the same step;
// it rounds to exactly 1 for a unit length, so identities stay identities). No division and no square root.
inline float ReciprocalSqrt(float d)
{
#ifdef KINETRA_HAVE_SSE
    float r = _mm_cvtss_f32(_mm_rsqrt_ss(_mm_set_ss(d)));
#else
    // The bit-level estimate where no estimate instruction exists; the two steps bring it to float precision.
    uint32_t bits;
    std::memcpy(&bits, &d, sizeof(bits));
    bits = 0x5f375a86u - (bits >> 1);
    float r;
    std::memcpy(&r, &bits, sizeof(r));
#endif
    r = r + r * (1.0f - d * r * r) * 0.5f;
    r = r + r * (1.0f - d * r * r) * 0.5f;
    return r;
}

// Normalises a quaternion by the shared reciprocal square root.
// Degenerate input: a quaternion whose squared length is zero, denormal, infinite or not a number has no
// direction; it normalises to the identity rotation instead of passing a NaN on (the unguarded estimate
// would give 0 * inf). This is the one guard of the runtime's math.
inline float4 NormalizeQuaternion(const float4& q)
{
    const float d = Dot4(q, q);
    if (!(d >= FLT_MIN && d <= FLT_MAX))
        return QuaternionIdentity();
    const float r = ReciprocalSqrt(d);
    return float4(q.x * r, q.y * r, q.z * r, q.w * r);
}

// Hamilton product a * b of (x, y, z, w) quaternions (b applied first).
inline float4 QuaternionMultiply(const float4& a, const float4& b)
{
    return float4(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                  a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

inline float4 QuaternionConjugate(const float4& q) { return float4(-q.x, -q.y, -q.z, q.w); }

// 1.0 carrying the sign bit of d: -1 for negative d and for -0.0.
inline float SignBitOne(float d)
{
    uint32_t bits;
    std::memcpy(&bits, &d, sizeof(bits));
    return (bits & 0x80000000u) ? -1.0f : 1.0f;
}

// x scaled toward the identity by the weight w (held in every lane); the input scale is dropped.
inline xform xformWeight(const xform& x, const float4& w)
{
    xform out;
    out.t = x.t * w;
    out.q = NormalizeQuaternion(float4(x.q.x * w.x, x.q.y * w.y, x.q.z * w.z, x.q.w));
    out.s = float4(1.0f, 1.0f, 1.0f, 1.0f);
    return out;
}

// Blend from a (t = 0) to b (t = 1): linear translation and scale, normalised lerp of the rotation on the
// shorter arc.
inline xform xformBlend(const xform& a, const xform& b, const float4& t)
{
    xform out;
    out.t = a.t + (b.t - a.t) * t;
    const float4 sign(SignBitOne(Dot4(a.q, b.q)));
    out.q = NormalizeQuaternion(a.q + (b.q * sign - a.q) * t);
    out.s = a.s + (b.s - a.s) * t;
    return out;
}

// Vectors in the first three lanes: the results' fourth lane is 0.
namespace lanes3
{
inline float4 Add(const float4& a, const float4& b) { return float4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f); }
inline float4 Sub(const float4& a, const float4& b) { return float4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f); }
inline float4 Mul(const float4& a, float k) { return float4(a.x * k, a.y * k, a.z * k, 0.0f); }
inline float Dot3(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float4 Cross(const float4& a, const float4& b)
{
    return float4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
inline float Length(const float4& v)
{
    const float d = Dot3(v, v);
    return d > 0.0f ? std::sqrt(d) : 0.0f;
}
// v at unit length; zero for a zero, denormal-short or non-finite length.
inline float4 Normalize3(const float4& v)
{
    const float d = Dot3(v, v);
    if (!(d >= FLT_MIN && d <= FLT_MAX))
        return float4(0.0f, 0.0f, 0.0f, 0.0f);
    return Mul(v, ReciprocalSqrt(d));
}
} // namespace lanes3

} // namespace math
} // namespace kinetra
