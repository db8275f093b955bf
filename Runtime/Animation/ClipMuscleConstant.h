// The muscle clip constant moved to the animator's runtime, which samples it; this name is kept for the
// clip's own includes.
#pragma once

#include "Runtime/Kinetra/ClipMuscleConstant.h"
