// Slot interface of the 3D physics module (PhysicsModule); the module registers its implementation when it starts.
#pragma once

class IPhysics
{
public:
    virtual ~IPhysics() {}
};

// The registered implementation, or null when the module is absent.
IPhysics* GetIPhysics();
// Stores the implementation; null unregisters.
void SetIPhysics(IPhysics* implementation);
