// Corners, containment, growth, union, distance and transforms of axis-aligned boxes.
#include "Runtime/Math/AABB.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"

// Converts between centre-extents and min-max boxes and answers corner, containment and distance
// queries. The three centre-based transforms move the centre as a point and pass the extents
// through one shared absolute-value helper; the corner-based one transforms eight points and
// gathers them in a min-max box, which starts empty. Transformed boxes are axis-aligned bounds, so
// rotating there and back can leave a larger box.
const AABB AABB::zero(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));

// Needs a non-empty box: the empty one gives a NaN centre (infinity minus infinity) and extents of
// -infinity.
AABB::AABB(const MinMaxAABB& box) : m_Center(box.GetCenter()), m_Extent(box.GetExtent()) {}

void AABB::GetCorners(Vector3f outCorners[8]) const
{
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i pick the sign of x, y and z: i = 5 gives +x, -y, +z.
        outCorners[i] = Vector3f(m_Center.x + ((i & 1) ? m_Extent.x : -m_Extent.x),
                                 m_Center.y + ((i & 2) ? m_Extent.y : -m_Extent.y),
                                 m_Center.z + ((i & 4) ? m_Extent.z : -m_Extent.z));
    }
}

bool AABB::Contains(const Vector3f& point) const
{
    for (int i = 0; i < 3; ++i)
    {
        if (point[i] < m_Center[i] - m_Extent[i] || point[i] > m_Center[i] + m_Extent[i])
            return false;
    }
    return true;
}

void AABB::Encapsulate(const Vector3f& point)
{
    for (int i = 0; i < 3; ++i)
    {
        const float lo = std::fmin(m_Center[i] - m_Extent[i], point[i]);
        const float hi = std::fmax(m_Center[i] + m_Extent[i], point[i]);
        // Centre 0, extent 1 and point 3 give lo = -1, hi = 3, so centre 1, extent 2. Both bounds
        // are taken before either member changes.
        m_Center[i] = (lo + hi) * 0.5f;
        m_Extent[i] = (hi - lo) * 0.5f;
    }
}

bool MinMaxAABB::IsValid() const
{
    const float inf = std::numeric_limits<float>::infinity();
    // Exact comparisons: Vector3f's operator== is approximate and would not work with infinities.
    const bool minEmpty = m_Min.x == inf && m_Min.y == inf && m_Min.z == inf;
    const bool maxEmpty = m_Max.x == -inf && m_Max.y == -inf && m_Max.z == -inf;
    // One corner still at its empty value is enough to count as empty; inverted finite corners
    // pass as valid.
    return !(minEmpty || maxEmpty);
}

// Order differs from AABB::GetCorners: index 2 is (max, max, min) here but (min, max, min) there.
void MinMaxAABB::GetCorners(Vector3f outCorners[8]) const
{
    outCorners[0] = Vector3f(m_Min.x, m_Min.y, m_Min.z);
    outCorners[1] = Vector3f(m_Max.x, m_Min.y, m_Min.z);
    outCorners[2] = Vector3f(m_Max.x, m_Max.y, m_Min.z);
    outCorners[3] = Vector3f(m_Min.x, m_Max.y, m_Min.z);
    outCorners[4] = Vector3f(m_Min.x, m_Min.y, m_Max.z);
    outCorners[5] = Vector3f(m_Max.x, m_Min.y, m_Max.z);
    outCorners[6] = Vector3f(m_Max.x, m_Max.y, m_Max.z);
    outCorners[7] = Vector3f(m_Min.x, m_Max.y, m_Max.z);
}

MinMaxAABB Union(const MinMaxAABB& a, const MinMaxAABB& b)
{
    MinMaxAABB result;
    if (a.IsValid())
        result = a;
    if (b.IsValid())
    {
        // The corners go in as points, so an empty b would stretch the result to infinity without
        // the check above. Two empty inputs return an empty box.
        result.Encapsulate(b.m_Min);
        result.Encapsulate(b.m_Max);
    }
    return result;
}

float SqrDistancePointAABB(const Vector3f& point, const AABB& box)
{
    float sum = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        // With e = 1, d = 3 adds 4 and d = 0.5 adds nothing.
        const float d = point[i] - box.m_Center[i];
        const float e = box.m_Extent[i];
        if (d < -e)
            sum += (d + e) * (d + e);
        else if (d > e)
            sum += (d - e) * (d - e);
    }
    return sum;
}

namespace
{
// extents'_i = sum_j |M_ij e_j| for a 3x3 accessor.
template <class Matrix>
Vector3f AbsTransformExtents(const Matrix& m, const Vector3f& e)
{
    // Extents of 1 turned 45 degrees about z give x = 0.707 + 0.707 = 1.414.
    Vector3f out;
    for (int i = 0; i < 3; ++i)
        out[i] = std::fabs(m.Get(i, 0) * e.x) + std::fabs(m.Get(i, 1) * e.y) + std::fabs(m.Get(i, 2) * e.z);
    return out;
}
} // namespace

void RotateAndTranslateAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    Matrix3x3FromQuaternion(rotation, m);
    // Held in a local until the end, so out may be the same object as box.
    const Vector3f center = m.MultiplyVector3(box.m_Center) + position;
    out.m_Extent = AbsTransformExtents(m, box.m_Extent);
    out.m_Center = center;
}

void InverseRotateAndTranslateAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out)
{
    Matrix3x3f m;
    // The conjugate inverts only a unit quaternion; position is subtracted first because the
    // forward transform adds it last.
    Matrix3x3FromQuaternion(Conjugate(rotation), m);
    const Vector3f center = m.MultiplyVector3(box.m_Center - position);
    out.m_Extent = AbsTransformExtents(m, box.m_Extent);
    out.m_Center = center;
}

void TransformCenterExtentsAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    const Vector3f center = matrix.MultiplyPoint3(box.m_Center);
    out.m_Extent = AbsTransformExtents(matrix, box.m_Extent);
    out.m_Center = center;
}

void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out)
{
    Vector3f corners[8];
    box.GetCorners(corners);
    MinMaxAABB bounds;
    for (const Vector3f& corner : corners)
        bounds.Encapsulate(matrix.MultiplyPoint3(corner));
    out = AABB(bounds);
}
