// The 2D physics material's defaults and clamps.
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Physics2D/ClampValue.h"

// Starts a material at friction 0.4 with no bounce, and bounds both values when checked.
void PhysicsMaterial2D::Reset()
{
    friction = 0.4f;
    bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    // NaN becomes 0, the low bound.
    friction = ClampValue2D(friction, 0.0f, 100000.0f);
    bounciness = ClampValue2D(bounciness, 0.0f, 100000.0f);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PhysicsMaterial2D)
VORNA_REGISTER_CLASS(PhysicsMaterial2D, NamedObject, kConcrete)
