// Keyframed Hermite curves (scalar, Vector3f, Quaternionf) with wrap modes and a cache holding the cubic
// of the last segment used. One curve must not be evaluated from two threads at once (evaluation writes
// the cache); distinct curves are independent.
#pragma once

#include <cstdint>
#include <utility>

#include "Runtime/Memory/GrowableArray.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

// The zero of a curve value type (a zero quaternion, not the identity).
template <class T>
inline T CurveZero()
{
    return T();
}
template <>
inline float CurveZero<float>()
{
    return 0.0f;
}
template <>
inline Quaternionf CurveZero<Quaternionf>()
{
    return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
}

template <class T>
struct KeyframeTpl
{
    float time; // seconds
    T value;
    T inSlope;  // value per second arriving at the key; +infinity marks a step
    T outSlope; // value per second leaving the key; +infinity marks a step

    KeyframeTpl() : time(0.0f), value(CurveZero<T>()), inSlope(CurveZero<T>()), outSlope(CurveZero<T>()) {}
    // Both slopes 0.
    KeyframeTpl(float t, const T& v) : time(t), value(v), inSlope(CurveZero<T>()), outSlope(CurveZero<T>()) {}
};

typedef KeyframeTpl<float> Keyframe;
static_assert(sizeof(Keyframe) == 16, "a scalar key is 16 bytes");

// The cubic ((a t + b) t + c) t + d, t = x - time, valid for time <= x < timeEnd.
template <class T>
struct CurveCache
{
    int32_t index; // left key of the cached segment, a search hint
    float time;
    float timeEnd;
    T a, b, c, d;

    CurveCache();
    void Invalidate(); // index 0, time +infinity; timeEnd is left as it was
};

enum InternalWrapMode
{
    kInternalWrapModePingPong = 0,
    kInternalWrapModeRepeat = 1,
    kInternalWrapModeClamp = 2,
};

template <class T>
class AnimationCurveTpl
{
public:
    typedef KeyframeTpl<T> KeyframeType;
    typedef CurveCache<T> Cache;

    AnimationCurveTpl();

    // Value at a time by the wrap modes; updates the evaluation cache.
    T Evaluate(float time);
    // Value at a time, held at the first and last key's value outside the keys; updates the clamp cache.
    T EvaluateClamp(float time);
    // The value Evaluate gives, computed directly; touches no cache.
    T EvaluateWithoutCache(float time) const;
    float WrapTime(float time) const;

    void FindIndexForSampling(const Cache& cache, float time, int& lhs, int& rhs) const;
    void CalculateCacheData(Cache& cache, int lhs, int rhs, float timeOffset) const;
    // The cubic of the segment from key i to key i + 1, time measured from key i: d + u (c + u (b + u a)).
    void CalculateSegmentCoefficients(int i, T& a, T& b, T& c, T& d) const
    {
        Cache cache;
        CalculateCacheData(cache, i, i + 1, 0.0f);
        a = cache.a;
        b = cache.b;
        c = cache.c;
        d = cache.d;
    }
    void ResetEvaluationCache();

    // (first key time, last key time); (+infinity, -infinity) without keys.
    std::pair<float, float> GetRange() const;
    // Index of the inserted key, or -1 when a key with exactly that time exists. Resets both caches.
    int AddKey(const KeyframeType& key);
    void ScaleTime(float factor);

    int GetKeyCount() const { return int(m_Curve.size()); }
    const KeyframeType& GetKey(int index) const { return m_Curve[uint64_t(index)]; }
    // Changing keys directly requires ResetEvaluationCache afterwards.
    GrowableArray<KeyframeType>& GetKeys() { return m_Curve; }
    const GrowableArray<KeyframeType>& GetKeys() const { return m_Curve; }

    int GetPreInfinity() const { return m_PreInfinity; }
    int GetPostInfinity() const { return m_PostInfinity; }
    void SetPreInfinity(int mode)
    {
        m_PreInfinity = mode;
        ResetEvaluationCache();
    }
    void SetPostInfinity(int mode)
    {
        m_PostInfinity = mode;
        ResetEvaluationCache();
    }

    const Cache& GetEvaluationCache() const { return m_Cache; }
    const Cache& GetClampCache() const { return m_ClampCache; }

private:
    void SetConstantCache(Cache& cache, float begin, float end, const T& value) const;

    Cache m_Cache;
    Cache m_ClampCache;
    GrowableArray<KeyframeType> m_Curve;
    int32_t m_PreInfinity;  // InternalWrapMode for times before the first key
    int32_t m_PostInfinity; // InternalWrapMode for times after the last key
};

typedef AnimationCurveTpl<float> AnimationCurve;
typedef AnimationCurveTpl<Vector3f> AnimationCurveVec3;
typedef AnimationCurveTpl<Quaternionf> AnimationCurveQuat;
