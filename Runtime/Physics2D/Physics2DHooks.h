// The 2D physics module's steps for the player loop's hooks: the fixed step (after the 3D step of each
// fixed step) and the per-frame interpolation (after the fixed loop). Each does nothing before the module
// starts or after it stops. Main thread only.
#pragma once

void Physics2DFixedStepHook();
void Physics2DInterpolationHook();
