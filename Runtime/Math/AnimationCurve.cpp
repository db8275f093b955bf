// Evaluation of keyframed curves through the segment cache, the direct path and the wrap modes.
#include "Runtime/Math/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Evaluates cubic Hermite curves over time-sorted keys, through a cached cubic or directly.
// Evaluate and EvaluateClamp first test their own cache's interval; on a miss inside the keys,
// FindIndexForSampling picks two keys, CalculateCacheData turns them into coefficients and
// EvaluateCache computes the value. EvaluateWithoutCache wraps the time and blends the two keys
// itself, storing nothing. The caches hold copies of key data, so a change of keys or wrap mode
// has to be followed by ResetEvaluationCache before the next cached evaluation.
const float kInfinity = std::numeric_limits<float>::infinity();

// Per-component access so that one algorithm serves float, Vector3f and Quaternionf.
template <class T>
struct Components;

template <>
struct Components<float>
{
    static constexpr int kCount = 1;
    static float& Get(float& v, int) { return v; }
    static float Get(const float& v, int) { return v; }
    static float Zero() { return 0.0f; }
};

template <>
struct Components<Vector3f>
{
    static constexpr int kCount = 3;
    static float& Get(Vector3f& v, int i) { return v[i]; }
    static float Get(const Vector3f& v, int i) { return v[i]; }
    static Vector3f Zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
};

template <>
struct Components<Quaternionf>
{
    static constexpr int kCount = 4;
    static float& Get(Quaternionf& v, int i) { return v[i]; }
    static float Get(const Quaternionf& v, int i) { return v[i]; }
    static Quaternionf Zero() { return Quaternionf(0.0f, 0.0f, 0.0f, 0.0f); }
};

template <class T>
T EvaluateCache(const CurveCache<T>& cache, float x)
{
    typedef Components<T> C;
    const float t = x - cache.time;
    T result = C::Zero();
    for (int i = 0; i < C::kCount; ++i)
        C::Get(result, i) =
            ((C::Get(cache.a, i) * t + C::Get(cache.b, i)) * t + C::Get(cache.c, i)) * t + C::Get(cache.d, i);
    return result;
}

// Step rules: which components of a segment are held at the left key's value.
void ApplySteps(const KeyframeTpl<float>& lhs, const KeyframeTpl<float>& rhs, CurveCache<float>& cache)
{
    if (lhs.outSlope == kInfinity || rhs.inSlope == kInfinity)
    {
        cache.a = cache.b = cache.c = 0.0f;
        cache.d = lhs.value;
    }
}

void ApplyStepsVec3(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, CurveCache<Vector3f>& cache)
{
    for (int i = 0; i < 3; ++i)
    {
        // Each axis steps alone: an infinite x slope holds x while y and z keep their cubics.
        if (lhs.outSlope[i] == kInfinity || rhs.inSlope[i] == kInfinity)
        {
            cache.a[i] = cache.b[i] = cache.c[i] = 0.0f;
            cache.d[i] = lhs.value[i];
        }
    }
}

void ApplyStepsQuat(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs,
                    CurveCache<Quaternionf>& cache)
{
    for (int i = 0; i < 4; ++i)
    {
        if (lhs.outSlope[i] == kInfinity || rhs.inSlope[i] == kInfinity)
        {
            // One infinite component holds the whole quaternion, unlike the vector rule, so all
            // four components come from the same key.
            cache.a = cache.b = cache.c = Quaternionf(0.0f, 0.0f, 0.0f, 0.0f);
            cache.d = lhs.value;
            return;
        }
    }
}

void ApplySteps(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, CurveCache<Vector3f>& cache)
{
    ApplyStepsVec3(lhs, rhs, cache);
}

void ApplySteps(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs,
                CurveCache<Quaternionf>& cache)
{
    ApplyStepsQuat(lhs, rhs, cache);
}

// The direct path holds the same components that the cache's step rule holds.
bool IsStepComponent(const KeyframeTpl<float>& lhs, const KeyframeTpl<float>& rhs, int)
{
    return lhs.outSlope == kInfinity || rhs.inSlope == kInfinity;
}
bool IsStepComponent(const KeyframeTpl<Vector3f>& lhs, const KeyframeTpl<Vector3f>& rhs, int i)
{
    return lhs.outSlope[i] == kInfinity || rhs.inSlope[i] == kInfinity;
}
bool IsStepComponent(const KeyframeTpl<Quaternionf>& lhs, const KeyframeTpl<Quaternionf>& rhs, int)
{
    for (int i = 0; i < 4; ++i)
        if (lhs.outSlope[i] == kInfinity || rhs.inSlope[i] == kInfinity)
            return true;
    return false;
}

// first + (t - range floor(t / range)), t = x - first. A zero range (all keys at one time) gives first
// rather than the NaN the division would produce.
float RepeatTime(float x, float first, float last)
{
    const float range = last - first;
    if (range == 0.0f)
        return first;
    const float t = x - first;
    // floor rounds towards minus infinity, so times before the first key wrap correctly too: with
    // keys from 0 to 2, x = -0.5 gives -0.5 + 2 = 1.5.
    return first + (t - range * std::floor(t / range));
}

float PingPongTime(float x, float first, float last)
{
    const float range = last - first;
    if (range == 0.0f)
        return first;
    const float t = x - first;
    const float doubleRange = 2.0f * range;
    // The floor term reduces t to one forward and backward cycle, and fabs folds the second half
    // back. With keys from 0 to 2, x = 3 gives 2 - |3 - 0 - 2| = 1.
    return first + (range - std::fabs(t - doubleRange * std::floor(t / doubleRange) - range));
}
} // namespace

template <class T>
CurveCache<T>::CurveCache()
    : index(0), time(kInfinity), timeEnd(0.0f), a(Components<T>::Zero()), b(Components<T>::Zero()),
      c(Components<T>::Zero()), d(Components<T>::Zero())
{
}

template <class T>
void CurveCache<T>::Invalidate()
{
    // timeEnd can stay: a lookup needs time <= x and x < timeEnd, and an x of +infinity, which
    // passes the first test, fails the second.
    index = 0;
    time = kInfinity;
}

template <class T>
AnimationCurveTpl<T>::AnimationCurveTpl()
    : m_PreInfinity(kInternalWrapModeClamp), m_PostInfinity(kInternalWrapModeClamp)
{
    ResetEvaluationCache();
}

template <class T>
void AnimationCurveTpl<T>::ResetEvaluationCache()
{
    m_Cache.Invalidate();
    m_ClampCache.Invalidate();
}

template <class T>
std::pair<float, float> AnimationCurveTpl<T>::GetRange() const
{
    if (m_Curve.empty())
        return std::make_pair(kInfinity, -kInfinity);
    return std::make_pair(m_Curve[0].time, m_Curve[m_Curve.size() - 1].time);
}

template <class T>
void AnimationCurveTpl<T>::SetConstantCache(Cache& cache, float begin, float end, const T& value) const
{
    // A held value is a cubic with only d set, so EvaluateCache needs no special case. index is
    // not touched and goes on serving as the search hint.
    cache.time = begin;
    cache.timeEnd = end;
    cache.a = cache.b = cache.c = Components<T>::Zero();
    cache.d = value;
}

// Needs at least one key and ascending times; the evaluation methods return early on an empty
// curve. A few keys around the hint are tried first, which suits times that advance in small
// steps, then a binary search takes over.
template <class T>
void AnimationCurveTpl<T>::FindIndexForSampling(const Cache& cache, float x, int& lhs, int& rhs) const
{
    const int n = int(m_Curve.size());
    int i = cache.index;
    // A hint outside the keys (left over from keys changed directly) is ignored rather than read.
    if (i >= 0 && i < n)
    {
        if (m_Curve[uint64_t(i)].time < x)
        {
            for (int j = 0; j < 3; ++j)
            {
                if (i + j + 1 < n && x < m_Curve[uint64_t(i + j + 1)].time)
                {
                    lhs = i + j;
                    rhs = std::min(i + j + 1, n - 1);
                    return;
                }
            }
        }
        else
        {
            for (int step = 0; step < 3; ++step)
            {
                if (i >= 0 && m_Curve[uint64_t(i)].time <= x)
                {
                    lhs = i;
                    rhs = std::min(i + 1, n - 1);
                    return;
                }
                i = i - 1;
            }
        }
    }

    // Upper bound: the first key whose time is greater than x.
    int low = 0;
    int count = n;
    while (count > 0)
    {
        const int half = count / 2;
        // The negated less-than passes over a key equal to x. For times 0, 1, 2, 3 and x = 2, low
        // goes from 0 to 3 and stays there, so lhs is 2 and rhs is 3.
        if (!(x < m_Curve[uint64_t(low + half)].time))
        {
            low += half + 1;
            count -= half + 1;
        }
        else
        {
            count = half;
        }
    }
    // At or past the last key low is n and both indices become n - 1; before the first key both
    // become 0.
    lhs = std::max(low - 1, 0);
    rhs = std::min(low, n - 1);
}

// Expands the Hermite segment into powers of the seconds since the left key. With dx = 2, values 0
// and 4 and zero slopes, a = -8 / 8 = -1 and b = 12 / 4 = 3, so t = 2 gives -8 + 12 = 4.
template <class T>
void AnimationCurveTpl<T>::CalculateCacheData(Cache& cache, int lhsIndex, int rhsIndex, float timeOffset) const
{
    typedef Components<T> C;
    const KeyframeType& lhs = m_Curve[uint64_t(lhsIndex)];
    const KeyframeType& rhs = m_Curve[uint64_t(rhsIndex)];
    cache.time = lhs.time + timeOffset;
    cache.timeEnd = rhs.time + timeOffset;
    cache.index = lhsIndex;

    float dx = rhs.time - lhs.time;
    // Avoids a division by zero when both indices name the same key. At that key's own time t is
    // 0, so d alone gives the value.
    if (dx < 0.0001f)
        dx = 0.0001f;
    const float dx2 = dx * dx;
    const float dx3 = dx2 * dx;
    for (int i = 0; i < C::kCount; ++i)
    {
        const float dy = C::Get(rhs.value, i) - C::Get(lhs.value, i);
        const float m1 = C::Get(lhs.outSlope, i);
        const float m2 = C::Get(rhs.inSlope, i);
        C::Get(cache.a, i) = (dx * m1 + dx * m2 - 2.0f * dy) / dx3;
        C::Get(cache.b, i) = (3.0f * dy - 2.0f * dx * m1 - dx * m2) / dx2;
        C::Get(cache.c, i) = m1;
        C::Get(cache.d, i) = C::Get(lhs.value, i);
    }
    // Has to run last: for an infinite slope the loop above leaves infinite or NaN coefficients,
    // which are overwritten here.
    ApplySteps(lhs, rhs, cache);
}

// Times equal to the first or last key pass unchanged, and a mode that is neither Clamp nor
// PingPong is treated as Repeat.
template <class T>
float AnimationCurveTpl<T>::WrapTime(float x) const
{
    if (m_Curve.empty())
        return x;
    const float first = m_Curve[0].time;
    const float last = m_Curve[m_Curve.size() - 1].time;
    if (x < first)
    {
        if (m_PreInfinity == kInternalWrapModeClamp)
            return first;
        if (m_PreInfinity == kInternalWrapModePingPong)
            return PingPongTime(x, first, last);
        return RepeatTime(x, first, last);
    }
    if (x > last)
    {
        if (m_PostInfinity == kInternalWrapModeClamp)
            return last;
        if (m_PostInfinity == kInternalWrapModePingPong)
            return PingPongTime(x, first, last);
        return RepeatTime(x, first, last);
    }
    return x;
}

template <class T>
T AnimationCurveTpl<T>::EvaluateWithoutCache(float x) const
{
    typedef Components<T> C;
    if (m_Curve.empty())
        return C::Zero();
    const float w = WrapTime(x);
    int lhsIndex = 0, rhsIndex = 0;
    FindIndexForSampling(m_Cache, w, lhsIndex, rhsIndex);
    const KeyframeType& lhs = m_Curve[uint64_t(lhsIndex)];
    const KeyframeType& rhs = m_Curve[uint64_t(rhsIndex)];

    const float dx = rhs.time - lhs.time;
    float s = 0.0f;
    const bool zeroSpan = dx == 0.0f;
    if (!zeroSpan)
        s = (w - lhs.time) / dx;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    // h01 weights the right slope and h11 the right value, so the pairing in the sum below
    // matters. At s = 1 only h11 is non-zero, which gives p1.
    const float h01 = s3 - s2;
    const float h11 = 3.0f * s2 - 2.0f * s3;

    T result = C::Zero();
    for (int i = 0; i < C::kCount; ++i)
    {
        const float p0 = C::Get(lhs.value, i);
        const float p1 = C::Get(rhs.value, i);
        // Has to leave before the slopes are used: at s = 0 an infinite slope times a zero weight
        // would be NaN.
        if (IsStepComponent(lhs, rhs, i))
        {
            C::Get(result, i) = p0;
            continue;
        }
        // Slopes are per second while s runs from 0 to 1, hence the factor dx.
        const float m0 = zeroSpan ? 0.0f : C::Get(lhs.outSlope, i) * dx;
        const float m1 = zeroSpan ? 0.0f : C::Get(rhs.inSlope, i) * dx;
        C::Get(result, i) = p0 * h00 + m0 * h10 + m1 * h01 + p1 * h11;
    }
    return result;
}

template <class T>
T AnimationCurveTpl<T>::Evaluate(float x)
{
    if (m_Cache.time <= x && x < m_Cache.timeEnd)
        return EvaluateCache(m_Cache, x);

    const uint64_t n = m_Curve.size();
    if (n == 0)
        return Components<T>::Zero();
    if (n == 1)
        return m_Curve[0].value;

    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    int lhs = 0, rhs = 0;
    bool repeat = false;
    // A cached segment excludes its end time, so x == last belongs to no segment and is handled
    // with the times after it.
    if (x >= last)
    {
        // Repeat can be cached because a shift in time maps a segment onto another cycle. PingPong
        // also mirrors time, which timeOffset cannot express, so it takes the direct path.
        if (m_PostInfinity == kInternalWrapModeRepeat)
            repeat = true;
        else if (m_PostInfinity == kInternalWrapModeClamp)
            SetConstantCache(m_Cache, last, kInfinity, m_Curve[n - 1].value);
        else
            return EvaluateWithoutCache(x);
    }
    else if (x >= first)
    {
        FindIndexForSampling(m_Cache, x, lhs, rhs);
        CalculateCacheData(m_Cache, lhs, rhs, 0.0f);
    }
    else
    {
        // Clamp caches from 1000 seconds before x up to the first key: with first = 0, x = -5
        // covers -1005 to 0, so nearby earlier times hit as well.
        if (m_PreInfinity == kInternalWrapModeRepeat)
            repeat = true;
        else if (m_PreInfinity == kInternalWrapModeClamp)
            SetConstantCache(m_Cache, x - 1000.0f, first, m_Curve[0].value);
        else
            return EvaluateWithoutCache(x);
    }

    if (repeat)
    {
        const float w = RepeatTime(x, first, last);
        FindIndexForSampling(m_Cache, w, lhs, rhs);
        // x - w moves the segment into the current cycle. With keys at 0 and 2, x = 5 gives w = 1
        // and an offset of 4, so the cache covers 4 to 6 and t is 1.
        CalculateCacheData(m_Cache, lhs, rhs, x - w);
    }
    return EvaluateCache(m_Cache, x);
}

// Keeps its own cache because m_Cache may hold a repeated segment for the same times, whose value
// would not be the clamped one.
template <class T>
T AnimationCurveTpl<T>::EvaluateClamp(float x)
{
    if (m_ClampCache.time <= x && x < m_ClampCache.timeEnd)
        return EvaluateCache(m_ClampCache, x);

    // The curve should have a key; without one the value is zero rather than a read past the keys.
    const uint64_t n = m_Curve.size();
    if (n == 0)
        return Components<T>::Zero();

    const float first = m_Curve[0].time;
    const float last = m_Curve[n - 1].time;
    if (x > last)
    {
        SetConstantCache(m_ClampCache, last, kInfinity, m_Curve[n - 1].value);
    }
    else if (x < first)
    {
        SetConstantCache(m_ClampCache, x - 1000.0f, first, m_Curve[0].value);
    }
    else
    {
        int lhs = 0, rhs = 0;
        // x == last arrives here too: both indices are n - 1, the stored interval is empty and
        // never hits, and d gives the last value.
        FindIndexForSampling(m_ClampCache, x, lhs, rhs);
        CalculateCacheData(m_ClampCache, lhs, rhs, 0.0f);
    }
    return EvaluateCache(m_ClampCache, x);
}

// Keeps the keys ascending by inserting before the first later key: 1 added to times 0 and 2
// returns index 1. A null from InsertRange also gives -1.
template <class T>
int AnimationCurveTpl<T>::AddKey(const KeyframeType& key)
{
    ResetEvaluationCache();
    KeyframeType* position = m_Curve.begin();
    while (position != m_Curve.end() && position->time < key.time)
        ++position;
    if (position != m_Curve.end() && position->time == key.time)
        return -1;
    KeyframeType* inserted = m_Curve.InsertRange(position, &key, &key + 1);
    if (inserted == nullptr)
        return -1;
    return int(inserted - m_Curve.begin());
}

// Slopes are value per second, so stretching time divides them: with factor 2 a slope of 4 becomes
// 2, and dx times slope is unchanged, which keeps the shape. The factor has to be positive for the
// times to stay ascending.
template <class T>
void AnimationCurveTpl<T>::ScaleTime(float factor)
{
    typedef Components<T> C;
    for (KeyframeType& key : m_Curve)
    {
        key.time *= factor;
        for (int i = 0; i < C::kCount; ++i)
        {
            C::Get(key.inSlope, i) /= factor;
            C::Get(key.outSlope, i) /= factor;
        }
    }
    ResetEvaluationCache();
}

// The member definitions live in this .cpp, so another value type needs an instantiation here, a
// Components specialisation and overloads of ApplySteps and IsStepComponent.
template struct CurveCache<float>;
template struct CurveCache<Vector3f>;
template struct CurveCache<Quaternionf>;
template class AnimationCurveTpl<float>;
template class AnimationCurveTpl<Vector3f>;
template class AnimationCurveTpl<Quaternionf>;
