// Construction, products, inversion and projections of the 4x4 matrix.
#include "Runtime/Math/Matrix4x4.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"

// Builds, multiplies, inverts and classifies 4x4 matrices and applies them to arrays of points.
// Storage runs column by column, so the axes fill the first three columns and m_Data[12..14] holds
// the translation; scaling therefore touches whole axis columns and translating only the last one.
// Several setters start from SetZero, SetIdentity or another setter, which overwrites the matrix,
// so their own elements must be written afterwards. The inverses report success and leave zeros on
// failure. InvertAffine and MultiplyAffineMatrices take row 3 as 0, 0, 0, 1 without reading it,
// while Invert uses all sixteen elements.
Matrix4x4f::Matrix4x4f(const float data[16]) { std::memcpy(m_Data, data, sizeof(m_Data)); }

// Re-spaces columns of three into columns of four: index r + 3c moves to r + 4c, so
// other.m_Data[5] (row 2, column 1) lands at 6. The added row and column are those of the
// identity, which Matrix3x3f::Invert relies on.
Matrix4x4f::Matrix4x4f(const Matrix3x3f& other)
{
    m_Data[0] = other.m_Data[0];
    m_Data[1] = other.m_Data[1];
    m_Data[2] = other.m_Data[2];
    m_Data[3] = 0.0f;
    m_Data[4] = other.m_Data[3];
    m_Data[5] = other.m_Data[4];
    m_Data[6] = other.m_Data[5];
    m_Data[7] = 0.0f;
    m_Data[8] = other.m_Data[6];
    m_Data[9] = other.m_Data[7];
    m_Data[10] = other.m_Data[8];
    m_Data[11] = 0.0f;
    m_Data[12] = 0.0f;
    m_Data[13] = 0.0f;
    m_Data[14] = 0.0f;
    m_Data[15] = 1.0f;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[5] = m_Data[10] = m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetZero()
{
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& v)
{
    SetZero();
    m_Data[0] = v.x;
    m_Data[5] = v.y;
    m_Data[10] = v.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& v)
{
    SetIdentity();
    m_Data[12] = v.x;
    m_Data[13] = v.y;
    m_Data[14] = v.z;
    return *this;
}

// The axes become rows, so multiplying a vector yields its dot product with each axis. That undoes
// the rotation only if the axes are perpendicular and of unit length; nothing is normalized here.
Matrix4x4f& Matrix4x4f::SetOrthoNormalBasisInverse(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f* rows[3] = {&a, &b, &c};
    for (int r = 0; r < 3; ++r)
    {
        Get(r, 0) = rows[r]->x;
        Get(r, 1) = rows[r]->y;
        Get(r, 2) = rows[r]->z;
        Get(r, 3) = 0.0f;
    }
    Get(3, 0) = Get(3, 1) = Get(3, 2) = 0.0f;
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPositionAndOrthoNormalBasis(const Vector3f& position, const Vector3f& xAxis,
                                                       const Vector3f& yAxis, const Vector3f& zAxis)
{
    const Vector3f* columns[4] = {&xAxis, &yAxis, &zAxis, &position};
    for (int c = 0; c < 4; ++c)
    {
        Get(0, c) = columns[c]->x;
        Get(1, c) = columns[c]->y;
        Get(2, c) = columns[c]->z;
        // Axes are directions (w 0) and the position is a point (w 1), which keeps the matrix
        // affine.
        Get(3, c) = c == 3 ? 1.0f : 0.0f;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    // The rotation goes in first because it is written to the whole matrix object; the translation
    // is then set over it.
    MatrixFromQuaternion(rotation, *this);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

// Builds translation * rotation * scale, so a point is scaled first, then rotated, then moved.
Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    // Scaling column c multiplies the axis c by its own factor. Column 3 is left out, so the
    // position stays unscaled.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) *= scale[c];
    return *this;
}

// Builds the inverse directly as inverse rotation * translation(-position), without a general
// inversion. The conjugate is the inverse rotation only for a unit quaternion.
Matrix4x4f& Matrix4x4f::SetInverseTR(const Vector3f& position, const Quaternionf& rotation)
{
    MatrixFromQuaternion(Conjugate(rotation), *this);
    // Translate multiplies on the right, so a point is first moved by -position and then rotated
    // back, the reverse of SetTR.
    Translate(-position);
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // Half the angle, converted from degrees to radians: 90 becomes 45 degrees, about 0.7854,
    // whose cotangent is 1. An angle of 0 would divide by a zero sine.
    const float halfAngle = fovy * 0.5f / 360.0f * 2.0f * 3.1415927f;
    const float cotangent = std::cos(halfAngle) / std::sin(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which writes the plain cotangent here. With cotangent 1 and
    // aspect 2 the x factor becomes 0.5.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

// The view looks down -z, and after the divide by w, depth runs from -1 at zNear to 1 at zFar.
// With planes 1 and 3, row 2 holds -2 and -3: z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
// The planes must differ, or deltaZ is 0.
Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    SetZero();
    const float deltaZ = zNear - zFar;
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zNear + zFar) / deltaZ;
    Get(2, 3) = 2.0f * zNear * zFar / deltaZ;
    // Makes w equal to -z, so the later divide shrinks distant points.
    Get(3, 2) = -1.0f;
    Get(3, 3) = 0.0f;
    return *this;
}

// Off-centre perspective: the bounds are measured on the near plane and map to -1..1 after the
// divide by w. The terms in column 2 shift the centre and vanish when left = -right and bottom =
// -top. Each pair of bounds must differ.
Matrix4x4f& Matrix4x4f::SetFrustum(float left, float right, float top, float bottom, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f * zNear / (right - left);
    Get(0, 2) = (left + right) / (right - left);
    Get(1, 1) = 2.0f * zNear / (top - bottom);
    Get(1, 2) = (top + bottom) / (top - bottom);
    Get(2, 2) = -(zFar + zNear) / (zFar - zNear);
    Get(2, 3) = -2.0f * zFar * zNear / (zFar - zNear);
    Get(3, 2) = -1.0f;
    Get(3, 3) = 0.0f;
    return *this;
}

// Maps the box to -1..1 on each axis with w kept at 1, so there is no foreshortening. For left 0
// and right 10 the x factors are 0.2 and -1, taking 0 to -1 and 10 to 1. Opposite bounds must
// differ.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetZero();
    Get(0, 0) = 2.0f / (right - left);
    Get(0, 3) = -(left + right) / (right - left);
    Get(1, 1) = 2.0f / (top - bottom);
    Get(1, 3) = -(bottom + top) / (top - bottom);
    Get(2, 2) = -2.0f / (zFar - zNear);
    Get(2, 3) = -(zNear + zFar) / (zFar - zNear);
    Get(3, 3) = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    // Both operands are copied first so that m *= m works.
    const Matrix4x4f a = *this;
    const Matrix4x4f b = other;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c) +
                        a.Get(r, 3) * b.Get(3, c);
    return *this;
}

// Equivalent to multiplying by a translation matrix on the right, but only column 3 changes. Row 3
// is included so that projective matrices come out right too.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& v)
{
    for (int r = 0; r < 4; ++r)
        Get(r, 3) = Get(r, 3) + Get(r, 0) * v.x + Get(r, 1) * v.y + Get(r, 2) * v.z;
    return *this;
}

// Column 3 is untouched because the scale is applied before the existing transform and so does not
// move its translation.
Matrix4x4f& Matrix4x4f::Scale(const Vector3f& v)
{
    for (int r = 0; r < 4; ++r)
    {
        Get(r, 0) *= v.x;
        Get(r, 1) *= v.y;
        Get(r, 2) *= v.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Starting c at r + 1 visits each pair once; visiting a pair twice would swap it back.
    for (int r = 0; r < 4; ++r)
        for (int c = r + 1; c < 4; ++c)
            std::swap(Get(r, c), Get(c, r));
    return *this;
}

// The input is copied into rows before out is written, which is what allows in and out to be the
// same matrix. Elimination makes the left half upper triangular, and back substitution then leaves
// the inverse in the right half.
bool Matrix4x4f::Invert(const Matrix4x4f& in, Matrix4x4f& out)
{
    // Gauss-Jordan elimination on [M | I] with partial pivoting; rows swap by pointer.
    float rows[4][8];
    for (int i = 0; i < 4; ++i)
    {
        for (int c = 0; c < 4; ++c)
        {
            rows[i][c] = in.Get(i, c);
            rows[i][4 + c] = i == c ? 1.0f : 0.0f;
        }
    }
    float* r0 = rows[0];
    float* r1 = rows[1];
    float* r2 = rows[2];
    float* r3 = rows[3];

    auto fail = [&out]()
    {
        out.SetZero();
        return false;
    };

    // Column 0.
    if (std::fabs(r3[0]) > std::fabs(r2[0]))
        std::swap(r3, r2);
    // Comparing upwards from the last row carries the largest column entry to r0. A large pivot
    // keeps the multipliers at magnitude 1 or less, which limits rounding error.
    if (std::fabs(r2[0]) > std::fabs(r1[0]))
        std::swap(r2, r1);
    if (std::fabs(r1[0]) > std::fabs(r0[0]))
        std::swap(r1, r0);
    // The pivot is the largest entry, so zero here means the whole column is zero and no inverse
    // exists.
    if (r0[0] == 0.0f)
        return fail();
    {
        float* lower[3] = {r1, r2, r3};
        for (float* r : lower)
        {
            const float m = r[0] / r0[0];
            // Column 0 of the lower rows is not cleared, since it is never read again.
            for (int c = 1; c < 4; ++c)
                r[c] -= m * r0[c];
            // A zero in the pivot row would change nothing. At this stage its right half still
            // holds a single 1, so only one of the four columns needs work.
            for (int c = 4; c < 8; ++c)
                if (r0[c] != 0.0f)
                    r[c] -= m * r0[c];
        }
    }

    // Column 1.
    if (std::fabs(r3[1]) > std::fabs(r2[1]))
        std::swap(r3, r2);
    if (std::fabs(r2[1]) > std::fabs(r1[1]))
        std::swap(r2, r1);
    // Rows below r0 are the only candidates now, as r0 is already settled.
    if (r1[1] == 0.0f)
        return fail();
    {
        float* lower[2] = {r2, r3};
        for (float* r : lower)
        {
            const float m = r[1] / r1[1];
            for (int c = 2; c < 4; ++c)
                r[c] -= m * r1[c];
            for (int c = 4; c < 8; ++c)
                if (r1[c] != 0.0f)
                    r[c] -= m * r1[c];
        }
    }

    // Column 2.
    if (std::fabs(r3[2]) > std::fabs(r2[2]))
        std::swap(r3, r2);
    if (r2[2] == 0.0f)
        return fail();
    {
        const float m = r3[2] / r2[2];
        for (int c = 3; c < 8; ++c)
            r3[c] -= m * r2[c];
    }

    if (r3[3] == 0.0f)
        return fail();

    // Back substitution on the right half.
    for (int c = 4; c < 8; ++c)
        r3[c] = r3[c] / r3[3];
    // Solves from the bottom up: r3 is already final, so its share is removed before dividing by
    // the pivot. Each row may use only rows that are final, which fixes the order of these loops.
    for (int c = 4; c < 8; ++c)
        r2[c] = (r2[c] - r2[3] * r3[c]) / r2[2];
    for (int c = 4; c < 8; ++c)
        r1[c] -= r1[3] * r3[c];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r0[3] * r3[c];
    for (int c = 4; c < 8; ++c)
        r1[c] = (r1[c] - r1[2] * r2[c]) / r1[1];
    for (int c = 4; c < 8; ++c)
        r0[c] -= r0[2] * r2[c];
    for (int c = 4; c < 8; ++c)
        r0[c] = (r0[c] - r0[1] * r1[c]) / r0[0];

    // The pointers, not the storage order of rows, give the result order after the swaps.
    const float* result[4] = {r0, r1, r2, r3};
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 4; ++c)
            out.Get(i, c) = result[i][4 + c];
    return true;
}

// Inverts the upper 3x3 by cofactors over the determinant, then derives the translation from it.
// All input is read into locals before out is written, so both may be the same matrix.
bool Matrix4x4f::InvertAffine(const Matrix4x4f& in, Matrix4x4f& out)
{
    const float m00 = in.Get(0, 0), m01 = in.Get(0, 1), m02 = in.Get(0, 2);
    const float m10 = in.Get(1, 0), m11 = in.Get(1, 1), m12 = in.Get(1, 2);
    const float m20 = in.Get(2, 0), m21 = in.Get(2, 1), m22 = in.Get(2, 2);

    // Positive and negative terms are summed apart, so they cancel in one final addition rather
    // than at several steps.
    float positive = 0.0f;
    float negative = 0.0f;
    const float contributions[6] = {m00 * m11 * m22,    m10 * m21 * m02,    m20 * m01 * m12,
                                    -(m00 * m21 * m12), -(m10 * m01 * m22), -(m20 * m11 * m02)};
    for (float t : contributions)
    {
        if (t >= 0.0f)
            positive += t;
        else
            negative += t;
    }
    const float det = positive + negative;
    const float detSquared = det * det;
    // Squaring drops the sign; the limit corresponds to |det| of about 3.2e-13. A uniform scale of
    // 0.0001 has det 1e-12 and passes, while 0.00005 has 1.25e-13 and is rejected.
    if (double(detSquared) < 1e-25)
    {
        out.SetZero();
        return false;
    }

    const float i00 = (m11 * m22 - m21 * m12) / det;
    const float i01 = -(m01 * m22 - m21 * m02) / det;
    const float i02 = (m01 * m12 - m11 * m02) / det;
    const float i10 = -(m10 * m22 - m20 * m12) / det;
    const float i11 = (m00 * m22 - m20 * m02) / det;
    const float i12 = -(m00 * m12 - m10 * m02) / det;
    const float i20 = (m10 * m21 - m20 * m11) / det;
    const float i21 = -(m00 * m21 - m20 * m01) / det;
    const float i22 = (m00 * m11 - m10 * m01) / det;
    const float tx = in.Get(0, 3), ty = in.Get(1, 3), tz = in.Get(2, 3);

    out.Get(0, 0) = i00;
    out.Get(0, 1) = i01;
    out.Get(0, 2) = i02;
    out.Get(1, 0) = i10;
    out.Get(1, 1) = i11;
    out.Get(1, 2) = i12;
    out.Get(2, 0) = i20;
    out.Get(2, 1) = i21;
    out.Get(2, 2) = i22;
    // The inverse translation is -(inverse 3x3 * t), so that the point t maps back to the origin.
    out.Get(0, 3) = -(i00 * tx + i01 * ty + i02 * tz);
    out.Get(1, 3) = -(i10 * tx + i11 * ty + i12 * tz);
    out.Get(2, 3) = -(i20 * tx + i21 * ty + i22 * tz);
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
    return true;
}

double Matrix4x4f::GetDeterminant() const
{
    // Leibniz expansion: sum over the 24 permutations p of sign(p) * prod_r m(r, p[r]).
    static const int kPermutations[24][4] = {
        {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1}, {1, 0, 2, 3}, {1, 0, 3, 2},
        {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0}, {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0},
        {2, 3, 0, 1}, {2, 3, 1, 0}, {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0}};
    double sum = 0.0;
    for (const auto& p : kPermutations)
    {
        // The parity of the inversions gives the sign: {1, 0, 2, 3} has one and is subtracted, {1,
        // 2, 0, 3} has two and is added.
        int inversions = 0;
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
                if (p[i] > p[j])
                    ++inversions;
        // Elements are widened before multiplying, so products and sum are carried in double.
        double product = double(Get(0, p[0])) * double(Get(1, p[1])) * double(Get(2, p[2])) * double(Get(3, p[3]));
        sum += (inversions & 1) ? -product : product;
    }
    return sum;
}

bool Matrix4x4f::IsIdentity(float tolerance) const
{
    for (int i = 0; i < 16; ++i)
    {
        // Diagonal elements sit at indices 0, 5, 10 and 15.
        const float expected = (i % 5 == 0) ? 1.0f : 0.0f;
        // The negated comparison also rejects NaN, which a plain >= test would let through.
        if (!(std::fabs(m_Data[i] - expected) < tolerance))
            return false;
    }
    return true;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& v, Vector3f& out) const
{
    // Both p and w are computed before out is written, so out may be the same object as v.
    const Vector3f p = MultiplyPoint3(v);
    const float w = m_Data[3] * v.x + m_Data[7] * v.y + m_Data[11] * v.z + m_Data[15];
    if (w == 0.0f)
    {
        out = Vector3f(0.0f, 0.0f, 0.0f);
        return false;
    }
    out = p / w;
    return true;
}

// Row 3 of a and b is ignored. Elements of out are written while later ones still need the inputs,
// which is why it must not share storage with them.
void MultiplyAffineMatrices(const Matrix4x4f& a, const Matrix4x4f& b, Matrix4x4f& out)
{
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            out.Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
        out.Get(r, 3) = a.Get(r, 3) + a.Get(r, 0) * b.Get(0, 3) + a.Get(r, 1) * b.Get(1, 3) + a.Get(r, 2) * b.Get(2, 3);
    }
    out.Get(3, 0) = 0.0f;
    out.Get(3, 1) = 0.0f;
    out.Get(3, 2) = 0.0f;
    out.Get(3, 3) = 1.0f;
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float tolerance)
{
    // A NaN difference fails the negated test, so matrices holding NaN never compare equal, even
    // to themselves.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(a.m_Data[i] - b.m_Data[i]) < tolerance))
            return false;
    return true;
}

// Judges scale by the lengths of the three axis columns alone, so mirroring does not show: a scale
// of (-1, 1, 1) counts as no scale. Lengths 2, 2, 2 give uniform with uniformScale 2; lengths 2,
// 2, 3 give a ratio of 1.5 and thus non-uniform.
int ComputeMatrixScaleType(const Matrix4x4f& m, float& uniformScale, float tolerance)
{
    uniformScale = 1.0f;
    const float lx = Magnitude(m.GetAxisX());
    const float ly = Magnitude(m.GetAxisY());
    const float lz = Magnitude(m.GetAxisZ());
    const float mn = std::fmin(lx, std::fmin(ly, lz));
    const float mx = std::fmax(lx, std::fmax(ly, lz));
    const double tol = tolerance;
    if (double(mn) >= 1.0 - tol && double(mx) <= 1.0 + tol)
        return kNoScaleTransform;
    // Tested before the division below; a collapsed axis is reported as non-uniform, even when all
    // three are zero.
    if (mn == 0.0f)
        return kNonUniformScaleTransform;
    const float ratio = mx / mn;
    if (double(ratio) < 1.0 + tol)
    {
        uniformScale = mn;
        return kUniformScaleTransform;
    }
    return kNonUniformScaleTransform;
}

// Ignores the translation, as suits directions. Each result is complete before it is stored, so in
// and out may be the same array.
void TransformPoints3x3(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyVector3(in[i]);
}

void TransformPoints3x4(const Matrix4x4f& m, const Vector3f* in, Vector3f* out, int count)
{
    for (int i = 0; i < count; ++i)
        out[i] = m.MultiplyPoint3(in[i]);
}

// Handles points embedded in larger records, for example one position per 24-byte vertex with a
// stride of 24. Only the bytes of each Vector3f are written, so other fields in the output records
// survive.
void TransformPointsStrided3x3(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f p;
        // Copying bytes avoids any alignment demand on the caller's buffer.
        std::memcpy(&p, src, sizeof(p));
        const Vector3f r = m.MultiplyVector3(p);
        std::memcpy(dst, &r, sizeof(r));
    }
}

void TransformPointsStrided3x4(const Matrix4x4f& m, const void* in, int inStride, void* out, int outStride, int count)
{
    // Same walk as the 3x3 form, but MultiplyPoint3 adds the translation.
    const unsigned char* src = static_cast<const unsigned char*>(in);
    unsigned char* dst = static_cast<unsigned char*>(out);
    for (int i = 0; i < count; ++i, src += inStride, dst += outStride)
    {
        Vector3f p;
        std::memcpy(&p, src, sizeof(p));
        const Vector3f r = m.MultiplyPoint3(p);
        std::memcpy(dst, &r, sizeof(r));
    }
}
