// Test helper: the six inward frustum planes (left, right, bottom, top, near, far) of clip = m * p, from
// the rows of m, normalised, and the signed distance of a point to a plane.
#pragma once

#include <cmath>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"

inline void PlanesFromClipMatrix(const Matrix4x4f& m, Vector4f planes[6])
{
    auto row = [&](int r) { return Vector4f(m.Get(r, 0), m.Get(r, 1), m.Get(r, 2), m.Get(r, 3)); };
    const Vector4f r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    auto combine = [](const Vector4f& a, const Vector4f& b, float s)
    {
        const Vector4f p(a.x + s * b.x, a.y + s * b.y, a.z + s * b.z, a.w + s * b.w);
        const float n = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        return Vector4f(p.x / n, p.y / n, p.z / n, p.w / n);
    };
    planes[0] = combine(r3, r0, 1);  // w + x >= 0
    planes[1] = combine(r3, r0, -1); // w - x >= 0
    planes[2] = combine(r3, r1, 1);
    planes[3] = combine(r3, r1, -1);
    planes[4] = combine(r3, r2, 1);
    planes[5] = combine(r3, r2, -1);
}

inline float PlaneAt(const Vector4f& p, const Vector3f& v) { return p.x * v.x + p.y * v.y + p.z * v.z + p.w; }
