// The 2D physics material's defaults and clamps.
#include "Runtime/Physics2D/PhysicsMaterial2D.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"

namespace
{
float ClampMaterialValue(float v)
{
    // A NaN compares false both ways and would pass a plain clamp; it is taken as 0.
    if (std::isnan(v))
        return 0.0f;
    return std::min(std::max(v, 0.0f), 100000.0f);
}
}

void PhysicsMaterial2D::Reset()
{
    friction = 0.4f;
    bounciness = 0.0f;
}

void PhysicsMaterial2D::CheckConsistency()
{
    friction = ClampMaterialValue(friction);
    bounciness = ClampMaterialValue(bounciness);
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(PhysicsMaterial2D)
VORNA_REGISTER_CLASS(PhysicsMaterial2D, NamedObject, kConcrete)
