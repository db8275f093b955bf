// Conversions between quaternions, rotation matrices and Euler angles, and rotation helpers.
// Euler angles are radians, applied about Z first, then X, then Y: q = Qy * Qx * Qz.
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Matrix3x3f;
class Matrix4x4f;

void MatrixFromQuaternion(const Quaternionf& q, Matrix4x4f& out);
void Matrix3x3FromQuaternion(const Quaternionf& q, Matrix3x3f& out);
void QuaternionFromMatrix(const Matrix3x3f& m, Quaternionf& q);

Quaternionf EulerToQuaternion(const Vector3f& euler);
// False in the gimbal cases; all three angles are filled either way.
bool EulerFromMatrix(const Matrix3x3f& m, Vector3f& euler);
Vector3f EulerFromQuaternion(const Quaternionf& q);

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);
float QuaternionAngle(const Quaternionf& a, const Quaternionf& b); // radians

bool LookRotationToMatrix(const Vector3f& forward, const Vector3f& up, Matrix3x3f& out);
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf& out);
// Rotation taking the unit vector from onto the unit vector to.
void FromToRotation(const Vector3f& from, const Vector3f& to, Matrix3x3f& out);

Quaternionf NormalizeSafe(const Quaternionf& q);
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    return Vector3f((1.0f - (yy + zz)) * v.x + (xy - wz) * v.y + (xz + wy) * v.z,
                    (xy + wz) * v.x + (1.0f - (xx + zz)) * v.y + (yz - wx) * v.z,
                    (xz - wy) * v.x + (yz + wx) * v.y + (1.0f - (xx + yy)) * v.z);
}
