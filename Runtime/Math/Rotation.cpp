// Quaternion, rotation-matrix and Euler-angle conversions, interpolation and look rotations.
#include "Runtime/Math/Rotation.h"

#include <cmath>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

namespace
{
// Fills the rotation part (row r, column c) through an element accessor.
template <class Matrix>
void FillRotation(const Quaternionf& q, Matrix& m)
{
    // Expects a unit quaternion, since the terms are not divided by its length. With z = w =
    // 0.7071, a quarter turn about Z, element (0, 0) becomes 0 and (1, 0) becomes 1, so X is
    // carried onto Y.
    const float x = q.x, y = q.y, z = q.z, w = q.w;
    m.Get(0, 0) = 1.0f - 2.0f * (y * y + z * z);
    m.Get(1, 0) = 2.0f * (x * y + w * z);
    m.Get(2, 0) = 2.0f * (x * z - w * y);
    m.Get(0, 1) = 2.0f * (x * y - w * z);
    m.Get(1, 1) = 1.0f - 2.0f * (x * x + z * z);
    m.Get(2, 1) = 2.0f * (y * z + w * x);
    m.Get(0, 2) = 2.0f * (x * z + w * y);
    m.Get(1, 2) = 2.0f * (y * z - w * x);
    m.Get(2, 2) = 1.0f - 2.0f * (x * x + y * y);
}

// Results lie in [-0.0001, 6.2830853].
float WrapAngle(float v)
{
    // Adds one turn at most, which is enough for the asin and atan2 results passed in. -1.5707964
    // becomes 4.712389, while -0.00005 stays as it is, so noise around zero does not jump to
    // nearly a full turn.
    if (v < -0.0001f)
        return v + 6.2831855f;
    if (v > 6.2830853f)
        return v - 6.2831855f;
    return v;
}
} // namespace

void MatrixFromQuaternion(const Quaternionf& q, Matrix4x4f& out)
{
    // Writes nine elements only; the assignments below fill the bottom row and a zero translation,
    // so out needs no prior contents.
    FillRotation(q, out);
    out.m_Data[3] = 0.0f;
    out.m_Data[7] = 0.0f;
    out.m_Data[11] = 0.0f;
    out.m_Data[12] = 0.0f;
    out.m_Data[13] = 0.0f;
    out.m_Data[14] = 0.0f;
    out.m_Data[15] = 1.0f;
}

void Matrix3x3FromQuaternion(const Quaternionf& q, Matrix3x3f& out) { FillRotation(q, out); }

void QuaternionFromMatrix(const Matrix3x3f& m, Quaternionf& q)
{
    const float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    // For a rotation the trace is 4w² - 1, so a positive one means |w| is above 0.5 and dividing
    // by r is well conditioned. The identity has trace 3, r = 2 and w = 1.
    if (trace > 0.0f)
    {
        const float r = std::sqrt(trace + 1.0f);
        q.w = r / 2.0f;
        const float s = 0.5f / r;
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * s;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * s;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * s;
    }
    else
    {
        // Otherwise solve for the largest of x, y, z first, keeping the root away from zero. A
        // half turn about X has diagonal 1, -1, -1, giving i = 0, r = 2, x = 1 and w = 0.
        static const int kNext[3] = {1, 2, 0};
        int i = m.Get(1, 1) > m.Get(0, 0) ? 1 : 0;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        const int j = kNext[i];
        const int k = kNext[j];
        const float r = std::sqrt(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        float* components[3] = {&q.x, &q.y, &q.z};
        *components[i] = r / 2.0f;
        const float s = 0.5f / r;
        q.w = (m.Get(k, j) - m.Get(j, k)) * s;
        *components[j] = (m.Get(j, i) + m.Get(i, j)) * s;
        *components[k] = (m.Get(k, i) + m.Get(i, k)) * s;
    }
    // Removes the length error that a slightly non-orthogonal matrix leaves behind.
    const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    q.x /= length;
    q.y /= length;
    q.z /= length;
    q.w /= length;
}

Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    const float sx = std::sin(euler.x / 2.0f), cx = std::cos(euler.x / 2.0f);
    const float sy = std::sin(euler.y / 2.0f), cy = std::cos(euler.y / 2.0f);
    const float sz = std::sin(euler.z / 2.0f), cz = std::cos(euler.z / 2.0f);
    // The three single-axis quaternions multiplied out; with x and z zero it reduces to (0, sy, 0,
    // cy).
    return Quaternionf(cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                       cy * cx * cz + sy * sx * sz);
}

bool EulerFromMatrix(const Matrix3x3f& m, Vector3f& euler)
{
    // This element is -sin(x). Inside the limits cos(x) is far enough from zero for both atan2
    // calls to have usable arguments.
    const float m12 = m.Get(1, 2);
    if (m12 > -0.999f && m12 < 0.999f)
    {
        euler.x = WrapAngle(std::asin(-m12));
        euler.y = WrapAngle(std::atan2(m.Get(0, 2), m.Get(2, 2)));
        euler.z = WrapAngle(std::atan2(m.Get(1, 0), m.Get(1, 1)));
        return true;
    }
    // At x = 90 degrees, Y and Z turn about the same line and only y - z can be recovered. It all
    // goes to Y: y = 90 and z = 30 come back as 60 and 0.
    if (m12 <= -0.999f)
    {
        euler.x = 1.5707964f;
        euler.y = WrapAngle(std::atan2(m.Get(0, 1), m.Get(0, 0)));
        euler.z = 0.0f;
        return false;
    }
    // m12 >= 0.999, and also NaN.
    euler.x = 4.712389f;
    // Here the recoverable angle is y + z, hence the changed sign.
    euler.y = WrapAngle(std::atan2(-m.Get(0, 1), m.Get(0, 0)));
    euler.z = 0.0f;
    return false;
}

Vector3f EulerFromQuaternion(const Quaternionf& q)
{
    Matrix3x3f m;
    Matrix3x3FromQuaternion(q, m);
    Vector3f euler;
    EulerFromMatrix(m, euler);
    return euler;
}

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& bIn, float t)
{
    Quaternionf b = bIn;
    float d = Dot(a, b);
    // b and -b are the same rotation; taking the one nearer a follows the shorter arc.
    if (d < 0.0f)
    {
        d = -d;
        b = -b;
    }
    // Sine weights divide by sinAngle, which vanishes as the inputs meet, so close pairs use the
    // normalised linear blend below. At 60 degrees and t = 0.5 both weights are 0.5 / 0.866 =
    // 0.577.
    if (d < 0.95f)
    {
        const float angle = std::acos(d);
        const float sinAngle = std::sin(angle);
        const float wa = std::sin((1.0f - t) * angle);
        const float wb = std::sin(t * angle);
        return Quaternionf((a.x * wa + b.x * wb) / sinAngle, (a.y * wa + b.y * wb) / sinAngle,
                           (a.z * wa + b.z * wb) / sinAngle, (a.w * wa + b.w * wb) / sinAngle);
    }
    const Quaternionf lerped = a + (b - a) * t;
    return lerped / std::sqrt(Dot(lerped, lerped));
}

float QuaternionAngle(const Quaternionf& a, const Quaternionf& b)
{
    // The dot product is the cosine of half the angle. The cap at 1 stops rounding from making
    // acos return NaN.
    return 2.0f * std::acos(std::fmin(std::fabs(Dot(a, b)), 1.0f));
}

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out)
{
    const float forwardLength = Magnitude(forward);
    if (forwardLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    const Vector3f f = forward / forwardLength;
    Vector3f r = Cross(up, f);
    const float rightLength = Magnitude(r);
    // Reached when up is zero or parallel to forward, which leaves no defined right axis.
    if (rightLength < 0.00001f)
    {
        out.SetIdentity();
        return false;
    }
    r = r / rightLength;
    const Vector3f u = Cross(f, r);
    // Returning here leaves out unwritten, unlike the two earlier failures, which store the
    // identity.
    if (std::fabs(SqrMagnitude(u) - 1.0f) >= 0.000001f)
        return false;

    const Vector3f* columns[3] = {&r, &u, &f};
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            out.Get(row, c) = (*columns[c])[row];
    return true;
}

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, m))
        return false;
    QuaternionFromMatrix(m, out);
    return true;
}

void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out)
{
    const float e = Dot(from, to);
    if (double(e) > 0.999999)
    {
        out.SetIdentity();
        return;
    }
    if (double(e) < -0.999999)
    {
        // Opposite vectors: a half turn about an axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y);
        // The first choice, the cross product of from with X, vanishes when from lies along X; the
        // cross product with Y replaces it.
        if (from.y * from.y + from.z * from.z < 0.000001f)
            left = Vector3f(-from.z, 0.0f, from.x);
        left = left / Magnitude(left);
        const Vector3f up = Cross(left, from);
        // from, left and up are orthonormal, so this keeps up and negates the other two, taking
        // from to -from.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                out.Get(i, j) = up[i] * up[j] - from[i] * from[j] - left[i] * left[j];
        return;
    }
    const Vector3f v = Cross(from, to);
    // Equals 1 / (1 + e) for unit inputs, which is why e near -1 is handled above. X onto Y gives
    // e = 0, v = (0, 0, 1) and k = 1.
    const float k = (1.0f - e) / Dot(v, v);
    const float skew[3][3] = {{0.0f, -v.z, v.y}, {v.z, 0.0f, -v.x}, {-v.y, v.x, 0.0f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.Get(i, j) = (i == j ? e : 0.0f) + k * v[i] * v[j] + skew[i][j];
}

Quaternionf NormalizeSafe(const Quaternionf& q)
{
    const float length = std::sqrt(Dot(q, q));
    // Too short to carry a direction, so no division is attempted.
    if (length < 0.00001f)
        return Quaternionf::identity();
    return q / length;
}
