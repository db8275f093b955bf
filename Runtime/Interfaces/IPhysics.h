// Slot interface of the 3D physics module (PhysicsModule); the module registers its implementation when it starts.
#pragma once

#include "Runtime/Math/Vector3.h"

class IPhysics
{
public:
    virtual ~IPhysics() {}
    // The scene gravity, metres per second squared.
    virtual Vector3f GetGravity() const = 0;
};

// The registered implementation, or null when the module is absent.
IPhysics* GetIPhysics();
// Stores the implementation; null unregisters.
void SetIPhysics(IPhysics* implementation);
