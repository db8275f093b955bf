// Bone axis values of skeleton nodes with axes.
//
// Rules kept: an axis index outside the skeleton's axes counts as no axes.
#include "Runtime/Kinetra/BoneAxis.h"

#include <cmath>

#include "Runtime/Kinetra/Skeleton.h"

namespace kinetra
{
namespace skeleton
{
namespace
{
using math::float4;

// Stands in for a quaternion w of exactly zero, a half turn, so the division by w stays finite.
// With x 1 the ratio is 1e6 and 2 * atan of it is almost pi.
constexpr float kZeroW = 1e-6f;
constexpr float kGimbal = 0.4999990f;
constexpr float kFloatMax = 3.4028235e38f;

// Tests for a negative id before the unsigned cast. The node index itself is not checked, so it
// must lie inside the skeleton.
const Axes* AxesOf(const Skeleton& skeleton, uint32_t node)
{
    const int32_t id = skeleton.m_Node[node].m_AxesId;
    if (id < 0 || uint32_t(id) >= skeleton.m_AxesCount)
        return nullptr;
    return &skeleton.m_AxesArray[uint32_t(id)];
}

// A zero or tiny d gives an infinite reciprocal. Clamping it to the largest finite float keeps a
// later product with 0 at 0, where 0 * infinity would be NaN.
float ClampedReciprocal(float d)
{
    const float r = 1.0f / d;
    return r > kFloatMax ? kFloatMax : (r < -kFloatMax ? -kFloatMax : r);
}

// Each side of zero has its own limit. With limits -0.5 and 1, an angle of -0.25 gives -0.5 and
// 0.5 gives 0.5. A zero limit locks that side to 0, a limit on the wrong side of zero passes the
// angle through, and nothing is clamped to -1..1.
float Project(float a, float lo, float hi)
{
    if (a < 0.0f)
        return lo < 0.0f ? a * ClampedReciprocal(std::fabs(lo)) : (lo > 0.0f ? a : 0.0f);
    return hi > 0.0f ? a * ClampedReciprocal(hi) : (hi < 0.0f ? a : 0.0f);
}

// Undoes Project for a nonzero limit. Both keep the sign of their input, so both pick the same
// limit.
float Unproject(float v, float lo, float hi)
{
    if (v < 0.0f)
        return lo < 0.0f ? v * std::fabs(lo) : (lo > 0.0f ? v : 0.0f);
    return hi > 0.0f ? v * hi : (hi < 0.0f ? v : 0.0f);
}

// Never returns 0, and -0.0 counts as negative, so multiplying by it twice restores the value.
float Sign(float s) { return std::signbit(s) ? -1.0f : 1.0f; }

// tan(a / 2) by the rational approximation of the half angle.
float HalfTan(float a)
{
    float x = a * 0.5f;
    // Stops just short of the denominator's zero near x = 1.575, past which the result would
    // change sign. At the clamp the result is about 234.
    x = x < -1.5707954f ? -1.5707954f : (x > 1.5707973f ? 1.5707973f : x);
    const float x2 = x * x;
    return (x - 0.09578230f * x2 * x) / (1.0f - 0.42716306f * x2 + 0.0097099365f * x2 * x2);
}

// First column of the rotation matrix of q, which must be a unit quaternion; identity gives (1, 0,
// 0).
float4 BoneAxis(const float4& q)
{
    return float4(2.0f * (q.x * q.x + q.w * q.w) - 1.0f, 2.0f * (q.x * q.y + q.z * q.w), 2.0f * (q.x * q.z - q.y * q.w),
                  0.0f);
}
} // namespace

math::float4 GetBoneAxisValues(const Skeleton& skeleton, const SkeletonPose& local, uint32_t node)
{
    const float4& q = local.m_X[node].q;
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
    {
        const float w = q.w == 0.0f ? kZeroW : q.w;
        return float4(q.x / w, q.y / w, q.z / w, 0.0f);
    }
    // Takes the rotation into the axes' own frame; SetBoneAxisValues ends with the opposite
    // products.
    const float4 r = math::NormalizeQuaternion(
        math::QuaternionMultiply(math::QuaternionMultiply(math::QuaternionConjugate(axes->m_PreQ), q), axes->m_PostQ));
    float ax, ay, az;
    if (axes->m_Type == 3)
    {
        // Equals -sin(ay) / 2. Near +-0.5 the general formulas lose ax and az, so the pole
        // branches put the whole turn in ax and set az to 0. They also keep the asin argument
        // below 1.
        const float s = r.x * r.z - r.y * r.w;
        if (s >= kGimbal)
        {
            ax = std::atan2(r.x * r.w - r.y * r.z, -r.x * r.z - r.y * r.w);
            ay = -float(M_PI / 2);
            az = 0.0f;
        }
        else if (s <= -kGimbal)
        {
            ax = std::atan2(r.x * r.y - r.w * r.z, r.y * r.y + r.w * r.w - 0.5f);
            ay = float(M_PI / 2);
            az = 0.0f;
        }
        else
        {
            ax = std::atan2(r.x * r.w + r.y * r.z, r.z * r.z + r.w * r.w - 0.5f);
            ay = -std::asin(2.0f * s);
            az = std::atan2(r.x * r.y + r.w * r.z, r.x * r.x + r.w * r.w - 0.5f);
        }
    }
    else
    {
        const float w = r.w == 0.0f ? kZeroW : r.w;
        const float tx = r.x / w, ty = r.y / w, tz = r.z / w;
        float ux = tx, uy = ty, uz = tz;
        if (axes->m_Type == 1)
        {
            // Solves the products that SetBoneAxisValues forms for this type; d is at least 1.
            // Half tangents (1, 0.5, 0.25) are stored as (1, 0.75, -0.25), and (0.75 + 0.25) / 2
            // gives 0.5 again.
            const float d = 1.0f + tx * tx;
            uy = (ty - tx * tz) / d;
            uz = (tz + tx * ty) / d;
        }
        else if (axes->m_Type == 2)
        {
            const float d = 1.0f + tx * tx;
            uy = (ty + tx * tz) / d;
            uz = (tz - tx * ty) / d;
        }
        ax = 2.0f * std::atan(ux * Sign(axes->m_Sgn.x));
        ay = 2.0f * std::atan(uy * Sign(axes->m_Sgn.y));
        az = 2.0f * std::atan(uz * Sign(axes->m_Sgn.z));
    }
    const Limit& l = axes->m_Limit;
    return float4(Project(ax, l.m_Min.x, l.m_Max.x), Project(ay, l.m_Min.y, l.m_Max.y), Project(az, l.m_Min.z, l.m_Max.z),
                  0.0f);
}

void SetBoneAxisValues(const Skeleton& skeleton, SkeletonPose& local, const math::float4& v, uint32_t node)
{
    float4& q = local.m_X[node].q;
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
    {
        q = math::NormalizeQuaternion(float4(v.x, v.y, v.z, 1.0f));
        return;
    }
    float4 e;
    if (axes->m_Type == 3)
    {
        const float sx = std::sin(v.x * 0.5f), cx = std::cos(v.x * 0.5f);
        const float sy = std::sin(v.y * 0.5f), cy = std::cos(v.y * 0.5f);
        const float sz = std::sin(v.z * 0.5f), cz = std::cos(v.z * 0.5f);
        e = float4(sx * cy * cz - cx * sy * sz, cx * sy * cz + sx * cy * sz, cx * cy * sz - sx * sy * cz,
                   cx * cy * cz + sx * sy * sz);
    }
    else
    {
        const Limit& l = axes->m_Limit;
        const float tx = HalfTan(Unproject(v.x, l.m_Min.x, l.m_Max.x)) * Sign(axes->m_Sgn.x);
        const float ty = HalfTan(Unproject(v.y, l.m_Min.y, l.m_Max.y)) * Sign(axes->m_Sgn.y);
        const float tz = HalfTan(Unproject(v.z, l.m_Min.z, l.m_Max.z)) * Sign(axes->m_Sgn.z);
        // Type 1 is the y/z swing times the x twist, type 2 the twist times the swing. Either way
        // w stays 1 until the normalisation.
        if (axes->m_Type == 1)
            e = float4(tx, ty + tx * tz, tz - tx * ty, 1.0f);
        else if (axes->m_Type == 2)
            e = float4(tx, ty - tx * tz, tz + tx * ty, 1.0f);
        else
            e = float4(tx, ty, tz, 1.0f);
        e = math::NormalizeQuaternion(e);
    }
    q = math::NormalizeQuaternion(
        math::QuaternionMultiply(math::QuaternionMultiply(axes->m_PreQ, e), math::QuaternionConjugate(axes->m_PostQ)));
}

void AlignBoneDirection(const Skeleton& skeleton, const math::float4& reference, math::float4& rotation, uint32_t node)
{
    const Axes* axes = AxesOf(skeleton, node);
    if (axes == nullptr)
        return;
    const float4 k = BoneAxis(math::NormalizeQuaternion(math::QuaternionMultiply(reference, axes->m_PostQ)));
    const float4 j = BoneAxis(math::NormalizeQuaternion(math::QuaternionMultiply(rotation, axes->m_PostQ)));
    const float dot = j.x * k.x + j.y * k.y + j.z * k.z;
    const float lj = std::sqrt(j.x * j.x + j.y * j.y + j.z * j.z);
    const float lk = std::sqrt(k.x * k.x + k.y * k.y + k.z * k.z);
    // Shortest turn from j to k: their cross product, with w as dot plus the product of lengths.
    // For j = X and k = Y it is (0, 0, 1, 1), a quarter turn about Z once normalised. Equal
    // directions give identity.
    const float4 g = math::NormalizeQuaternion(
        float4(j.y * k.z - j.z * k.y, j.z * k.x - j.x * k.z, j.x * k.y - j.y * k.x, dot + lj * lk));
    // Multiplies from the left because j and k are expressed in the frame outside the rotation.
    rotation = math::NormalizeQuaternion(math::QuaternionMultiply(g, rotation));
}

} // namespace skeleton
} // namespace kinetra
