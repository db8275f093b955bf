// The rotation that looks along a direction, as the script API's look-at natives compute it: the look
// rotation with the up vector, else the turn of the forward axis onto the direction.
#pragma once

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Math/Vector3.h"

// False (and `result` the identity) when the look rotation fails and the direction is 1e-5 or shorter.
inline bool ComputeLookRotation(const Vector3f& forward, const Vector3f& up, Quaternionf& result)
{
    result = Quaternionf::identity();
    if (LookRotationToQuaternion(forward, up, result))
        return true;
    const float length = Magnitude(forward);
    if (length <= 0.00001f)
    {
        result = Quaternionf::identity();
        return false;
    }
    Matrix3x3f rotation;
    FromToRotation(Vector3f(0.0f, 0.0f, 1.0f), forward / length, rotation);
    QuaternionFromMatrix(rotation, result);
    return true;
}
