// What the engine's value types share: component hashes, exact and approximate equality, the
// normalisation threshold, float-to-integer conversion, boxing and the formatted texts.
//
// Conventions: value types lay out as the engine's structs (`Vector3f`, `Quaternionf`, `ColorRGBAf`, `Rectf`,
// `AABB`, `Matrix4x4f` column-major) and cross by address; their arithmetic is managed, single precision, in the
// written order of the sums, so it gives the engine's bits (the quaternion product's y and z may differ in the last
// bits); float-to-integer conversions saturate at the int32 range and give 0 for NaN. Records the engine reads in
// place (`Touch`, `RaycastHit`, `Keyframe`, `Particle`, `UIVertex`, `BoneWeight` ...) keep the engine's field order.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "VornaEngine.gen.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/GeneratedCode.h"

namespace engine
{

using Vector2 = VornaEngine::Vector2;
using Vector3 = VornaEngine::Vector3;
using Vector4 = VornaEngine::Vector4;
using Quaternion = VornaEngine::Quaternion;
using Matrix4x4 = VornaEngine::Matrix4x4;

// Squared distances below this count as equal vectors.
constexpr float kVectorEqualityThreshold = 9.99999944e-11f;
// Vectors not longer than this normalise to zero.
constexpr float kNormalizeEpsilon = 1e-05f;

// The IEEE-754 bit pattern as a signed 32-bit integer: 0 and -0 differ, every NaN pattern is its own.
inline int32_t FloatHash(float value)
{
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
// Left shift that drops the high bits (no signed overflow).
inline int32_t Shl(int32_t value, int count) { return static_cast<int32_t>(static_cast<uint32_t>(value) << count); }
inline int32_t Hash4(float a, float b, float c, float d)
{
    return FloatHash(a) ^ Shl(FloatHash(b), 2) ^ (FloatHash(c) >> 2) ^ (FloatHash(d) >> 1);
}

// The class library's float equality: NaN equals NaN, 0 equals -0.
inline bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Float to int32, saturating at the range ends; NaN gives 0.
inline int32_t SaturateToInt(float value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0f)
        return INT32_MAX;
    if (value < -2147483648.0f)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
inline int32_t SaturateToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483648.0)
        return INT32_MAX;
    if (value <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

inline Vector2 V2(float x, float y) { return Vector2{x, y}; }
inline Vector3 V3(float x, float y, float z) { return Vector3{x, y, z}; }
inline Vector4 V4(float x, float y, float z, float w) { return Vector4{x, y, z, w}; }
inline Vector3 Add(Vector3 a, Vector3 b) { return V3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3 Sub(Vector3 a, Vector3 b) { return V3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3 Mul(Vector3 a, float d) { return V3(a.x * d, a.y * d, a.z * d); }
inline float Dot(Vector3 a, Vector3 b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
inline float SqrMagnitude(Vector3 v) { return (v.x * v.x + v.y * v.y) + v.z * v.z; }
inline float SqrMagnitude(Vector4 v) { return ((v.x * v.x + v.y * v.y) + v.z * v.z) + v.w * v.w; }
inline float Magnitude(Vector3 v) { return std::sqrt(SqrMagnitude(v)); }
inline Vector3 Normalized(Vector3 v)
{
    float length = Magnitude(v);
    return length > kNormalizeEpsilon ? V3(v.x / length, v.y / length, v.z / length) : V3(0.0f, 0.0f, 0.0f);
}
inline bool ApproximatelyEqual(Vector3 a, Vector3 b) { return SqrMagnitude(Sub(a, b)) < kVectorEqualityThreshold; }
inline bool ApproximatelyEqual(Vector4 a, Vector4 b)
{
    return SqrMagnitude(V4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w)) < kVectorEqualityThreshold;
}
inline int32_t Hash(Vector3 v) { return FloatHash(v.x) ^ Shl(FloatHash(v.y), 2) ^ (FloatHash(v.z) >> 2); }
inline int32_t Hash(Vector4 v) { return Hash4(v.x, v.y, v.z, v.w); }
inline bool SameVector(Vector3 a, Vector3 b)
{
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}
inline bool SameVector(Vector4 a, Vector4 b)
{
    return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z) && SameFloat(a.w, b.w);
}

inline zentu::vm::ManagedClass* ClassOf(int32_t typeIndex) { return zentu::vm::ZentuTypeFromIndex(typeIndex); }

// A boxed value of exactly the type of typeIndex, unboxed; null for anything else.
template <typename T>
inline const T* UnboxExactly(zentu::vm::ManagedObject* other, int32_t typeIndex)
{
    if (!other || zentu::vm::ZentuObjectGetClass(other) != ClassOf(typeIndex))
        return nullptr;
    return static_cast<const T*>(zentu::vm::ZentuUnbox(other));
}

template <typename T>
inline zentu::vm::ManagedObject* Box(int32_t typeIndex, T value)
{
    return zentu::vm::ZentuBox(ClassOf(typeIndex), &value);
}
inline zentu::vm::ManagedObject* BoxFloat(float value) { return Box(zentu::gen::kType_System_Single, value); }

[[noreturn]] inline void RaiseIndexOutOfRange(const char* message)
{
    zentu::vm::ZentuRaiseException(
        zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System", "IndexOutOfRangeException", message));
}

// The index-th of count consecutive float components; any other index raises IndexOutOfRangeException
// with the type's text.
inline float& ComponentAt(float* first, int32_t count, int32_t index, const char* invalidIndexText)
{
    if (index < 0 || index >= count)
        RaiseIndexOutOfRange(invalidIndexText);
    return first[index];
}

// TextFormat.Format of the format text with the boxed arguments, in a fresh object array.
// managed-reference-scan: allowed (the list's array is a temporary on the caller's stack)
zentu::vm::ManagedString* FormatBoxed(const char* format, std::initializer_list<zentu::vm::ManagedObject*> arguments);
zentu::vm::ManagedString* FormatFloats(const char* format, std::initializer_list<float> values);
// Each value through Single.ToString(elementFormat) first, then the texts formatted.
zentu::vm::ManagedString* FormatFloatsAs(const char* format, zentu::vm::ManagedString* elementFormat,
                                         std::initializer_list<float> values);

} // namespace engine
