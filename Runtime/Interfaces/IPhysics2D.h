// Slot interface of the 2D physics module (Physics2DManager), which registers it when it starts.
// The slot has a setter only: nothing reads it back.
#pragma once

class IPhysics2D
{
public:
    virtual ~IPhysics2D() {}
};

// Stores the implementation; null unregisters.
void SetIPhysics2D(IPhysics2D* implementation);
