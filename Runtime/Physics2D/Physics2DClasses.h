// The 2D physics module's class registration list.
#pragma once

// Registers the thunks of the module's classes, in the module's order: Physics2DSettings (its class
// start-up brings the world up), the colliders, then PhysicsMaterial2D.
void RegisterPhysics2DClasses();
