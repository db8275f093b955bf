// Construction, product and inversion of the 3x3 matrix.
#include "Runtime/Math/Matrix3x3.h"

#include <utility>

#include "Runtime/Math/Matrix4x4.h"

// Fills, multiplies, transposes and inverts 3x3 matrices in place. The setters and products return
// the matrix for chaining, while the two inversions return success. Inversion widens to a 4x4
// matrix, uses its general inverse and narrows back through this constructor.
Matrix3x3f::Matrix3x3f(const Matrix4x4f& other)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            Get(r, c) = other.Get(r, c);
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    SetZero();
    m_Data[0] = m_Data[4] = m_Data[8] = 1.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetZero()
{
    for (float& f : m_Data)
        f = 0.0f;
    return *this;
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& v)
{
    SetZero();
    m_Data[0] = v.x;
    m_Data[4] = v.y;
    m_Data[8] = v.z;
    return *this;
}

// Writes the axes as rows. This transpose equals the inverse only while a, b and c have unit
// length and are perpendicular.
Matrix3x3f& Matrix3x3f::SetOrthoNormalBasisInverse(const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f* rows[3] = {&a, &b, &c};
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            Get(r, col) = (*rows[r])[col];
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // Copies keep the inputs intact while elements are overwritten, so m *= m works.
    const Matrix3x3f a = *this;
    const Matrix3x3f b = other;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            Get(r, c) = a.Get(r, 0) * b.Get(0, c) + a.Get(r, 1) * b.Get(1, c) + a.Get(r, 2) * b.Get(2, c);
    return *this;
}

bool Matrix3x3f::Invert()
{
    // Widening adds an identity row and column, so the upper-left block of the 4x4 inverse is the
    // 3x3 inverse.
    Matrix4x4f m(*this);
    const bool result = Matrix4x4f::Invert(m, m);
    *this = Matrix3x3f(m);
    return result;
}

bool Matrix3x3f::InvertTranspose()
{
    const bool result = Invert();
    Transpose();
    return result;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}
