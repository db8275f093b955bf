// The internal-call registry: native functions bound by managed name, and their binding by generated code.
#pragma once

#include "libzentu/vm/Registration.h"

namespace zentu::vm {

void ZentuRegisterInternalCall(const char* name, ZentuMethodPointer function);
// The function, or null; a name with a parameter list also finds a registration without one.
ZentuMethodPointer ZentuResolveInternalCall(const char* name);
ZentuMethodPointer ZentuResolveInternalCallOrFail(const char* name);

} // namespace zentu::vm
