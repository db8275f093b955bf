// Slot interface of the ray-cast service of the 3D physics module (PhysXRaycast); the module registers its implementation when it starts.
#pragma once

class IRaycast
{
public:
    virtual ~IRaycast() {}
};

// The registered implementation, or null when the module is absent.
IRaycast* GetIRaycast();
// Stores the implementation; null unregisters.
void SetIRaycast(IRaycast* implementation);
