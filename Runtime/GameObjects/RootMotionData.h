// The animator's root-motion record, the parameter of "OnAnimatorMoveBuiltin" (message data 100006). The
// first body on the GameObject that applies it sets consumed, so a second body leaves it alone.
#pragma once
#include <cstdint>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct RootMotionData
{
    Vector3f deltaPosition;
    Quaternionf targetRotation;
    float gravityWeight = 0.0f;
    uint8_t consumed = 0;
};
