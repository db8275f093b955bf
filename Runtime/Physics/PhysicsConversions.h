// Conversions between the engine's math types and the physics kit's.
#pragma once

#include "Platform/Physics/NxPhysics.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

inline NxVec3 ToNx(const Vector3f& v) { return NxVec3{v.x, v.y, v.z}; }
// Both types are filled in the order x, y, z, w; swapping components would still compile but turn
// every pose.
inline NxQuat ToNx(const Quaternionf& q) { return NxQuat{q.x, q.y, q.z, q.w}; }
inline Vector3f ToVector3f(const NxVec3& v) { return Vector3f(v.x, v.y, v.z); }
inline Quaternionf ToQuaternionf(const NxQuat& q) { return Quaternionf(q.x, q.y, q.z, q.w); }
// The pose holds rotation and translation only, so any scale must be applied elsewhere.
inline NxMat34 ToNxPose(const Vector3f& position, const Quaternionf& rotation)
{
    return NxMat34{NxMat33FromQuat(ToNx(rotation)), ToNx(position)};
}
