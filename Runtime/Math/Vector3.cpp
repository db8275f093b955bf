// Vector constants, approximate equality and robust normalisation helpers.
#include "Runtime/Math/Vector3.h"

#include <cmath>

// Defines the shared constants and the vector routines that must cope with near-zero input.
// OrthoNormalize falls back on OrthoNormalVectorFast when b has nothing left outside a's
// direction.
const Vector3f Vector3f::zero(0.0f, 0.0f, 0.0f);
const Vector3f Vector3f::one(1.0f, 1.0f, 1.0f);
const Vector3f Vector3f::xAxis(1.0f, 0.0f, 0.0f);
const Vector3f Vector3f::yAxis(0.0f, 1.0f, 0.0f);
const Vector3f Vector3f::zAxis(0.0f, 0.0f, 1.0f);

bool Vector3f::operator==(const Vector3f& o) const { return SqrMagnitude(*this - o) < 9.9999994e-11f; }

Vector3f NormalizeRobust(const Vector3f& v, float& invLength)
{
    Vector3f c = v;
    // Flushes components under 0.00001 in size, so a vector made only of these takes the
    // zero-vector exit below.
    for (int i = 0; i < 3; ++i)
        if (c[i] > -0.00001f && c[i] < 0.00001f)
            c[i] = 0.0f;

    const float ax = std::fabs(c.x), ay = std::fabs(c.y), az = std::fabs(c.z);
    int pivot;
    if (ay > ax)
        pivot = az > ay ? 2 : 1;
    else
        pivot = az > ax ? 2 : 0;

    const float pivotValue = c[pivot];
    if (pivotValue == 0.0f)
    {
        invLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Dividing by the largest component first keeps the squares from overflowing. For (3, 0, 4)
    // the pivot is z, a = 0.75, sum = 1.5625 and k = 0.8, giving (0.6, 0, 0.8) and invLength 0.2.
    const float absPivot = std::fabs(pivotValue);
    const int i1 = (pivot + 1) % 3;
    const int i2 = (pivot + 2) % 3;
    const float a = c[i1] / absPivot;
    const float b = c[i2] / absPivot;
    const float sum = a * a + b * b + 1.0f;
    const float k = float(1.0 / std::sqrt(double(sum)));

    Vector3f result;
    result[pivot] = pivotValue > 0.0f ? k : -k;
    result[i1] = a * k;
    result[i2] = b * k;
    invLength = k / absPivot;
    return result;
}

void OrthoNormalize(Vector3f& a, Vector3f& b)
{
    const float lengthA = Magnitude(a);
    if (lengthA > 0.00001f)
        a = a / lengthA;
    else
        a = Vector3f(1.0f, 0.0f, 0.0f);

    // Removes b's part along a, which is correct only because a already has unit length.
    b = b - a * Dot(a, b);
    const float lengthB = Magnitude(b);
    if (lengthB < 0.00001f)
        b = OrthoNormalVectorFast(a);
    else
        b = b / lengthB;
}

Vector3f OrthoNormalVectorFast(const Vector3f& n)
{
    // For a unit n, either branch leaves at least about 0.5 under its root.
    if (std::fabs(n.z) > 0.70710677f)
    {
        const float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    const float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}
