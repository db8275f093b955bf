// Slot interface of the animator module (KinetraAnimation); the module registers its implementation when it starts.
#pragma once

class IAnimation
{
public:
    virtual ~IAnimation() {}
};

// The registered implementation, or null when the module is absent.
IAnimation* GetIAnimation();
// Stores the implementation; null unregisters.
void SetIAnimation(IAnimation* implementation);
