// CGProgram's class registration; its transfers are the text asset's.
#include "Runtime/ShaderAssets/CGProgram.h"

#include "Runtime/BaseClasses/ClassRegistration.h"

VORNA_REGISTER_CLASS(CGProgram, TextAsset, kConcrete)
