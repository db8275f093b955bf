#include "VornaEngine.gen.h"

using zentu::vm::ZentuMethod;

void VornaEngine_YieldInstructionBase_ctor(VornaEngine_YieldInstructionBase_t*, const ZentuMethod*) {}
