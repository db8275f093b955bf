// Axis-aligned boxes: centre-extents AABB and corner-based MinMaxAABB, and the functions that move them.
#pragma once

#include <limits>

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;
struct Quaternionf;

class MinMaxAABB;

// Centre and half sizes; extents are never negative for a valid box.
class AABB
{
public:
    Vector3f m_Center;
    Vector3f m_Extent;

    constexpr AABB() {}
    constexpr AABB(const Vector3f& center, const Vector3f& extent) : m_Center(center), m_Extent(extent) {}
    explicit AABB(const MinMaxAABB& box);

    const Vector3f& GetCenter() const { return m_Center; }
    const Vector3f& GetExtent() const { return m_Extent; }
    Vector3f GetMin() const { return m_Center - m_Extent; }
    Vector3f GetMax() const { return m_Center + m_Extent; }

    // x changes fastest, then y, then z.
    void GetCorners(Vector3f outCorners[8]) const;
    bool Contains(const Vector3f& point) const; // faces included
    void Encapsulate(const Vector3f& point);

    bool operator==(const AABB& o) const { return m_Center == o.m_Center && m_Extent == o.m_Extent; }

    static const AABB zero;
};

// The empty box has minimum +infinity and maximum -infinity.
class MinMaxAABB
{
public:
    Vector3f m_Min;
    Vector3f m_Max;

    MinMaxAABB() { Init(); }
    MinMaxAABB(const Vector3f& mn, const Vector3f& mx) : m_Min(mn), m_Max(mx) {}
    explicit MinMaxAABB(const AABB& box) : m_Min(box.GetMin()), m_Max(box.GetMax()) {}

    void Init()
    {
        const float inf = std::numeric_limits<float>::infinity();
        m_Min = Vector3f(inf, inf, inf);
        m_Max = Vector3f(-inf, -inf, -inf);
    }
    bool IsValid() const; // not empty
    void Encapsulate(const Vector3f& p)
    {
        m_Min = Min(m_Min, p);
        m_Max = Max(m_Max, p);
    }
    void Encapsulate(const MinMaxAABB& other)
    {
        m_Min = Min(m_Min, other.m_Min);
        m_Max = Max(m_Max, other.m_Max);
    }
    Vector3f GetCenter() const { return (m_Min + m_Max) * 0.5f; }
    Vector3f GetExtent() const { return (m_Max - m_Min) * 0.5f; }

    // Bottom face (min z) counter-clockwise from the minimum corner, then the top face.
    void GetCorners(Vector3f outCorners[8]) const;
};

MinMaxAABB Union(const MinMaxAABB& a, const MinMaxAABB& b);
// Squared distance from the point to the box (0 inside).
float SqrDistancePointAABB(const Vector3f& point, const AABB& box);

void RotateAndTranslateAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void InverseRotateAndTranslateAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void TransformCenterExtentsAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformAABBByCorners(const AABB& box, const Matrix4x4f& matrix, AABB& out);
