// Column-major 3x3 float matrix: element (row r, column c) at index r + 3c.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    // Leaves the elements undefined, as the engine's hot paths expect.
    Matrix3x3f() {}
    explicit Matrix3x3f(const Matrix4x4f& other); // the upper-left 3x3

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetZero();
    Matrix3x3f& SetScale(const Vector3f& v);
    Matrix3x3f& SetOrthoNormalBasisInverse(const Vector3f& a, const Vector3f& b, const Vector3f& c);

    Matrix3x3f& operator*=(const Matrix3x3f& other); // this = this * other

    // Inverts in place through the 4x4 inverse; a singular matrix becomes all zeros and false is returned.
    bool Invert();
    bool InvertTranspose();
    Matrix3x3f& Transpose();

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }
    Vector3f MultiplyPoint3(const Vector3f& v) const { return MultiplyVector3(v); }
};
