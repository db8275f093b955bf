// The internal-call registry: native functions bound by managed name, and their binding by generated code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "libzentu/vm/Registration.h"

namespace zentu::vm
{

void ZentuRegisterInternalCall(const char* name, ZentuMethodPointer function);
// The function, or null; a name with a parameter list also finds a registration without one.
ZentuMethodPointer ZentuResolveInternalCall(const char* name);
ZentuMethodPointer ZentuResolveInternalCallOrFail(const char* name);

// The generated registration names every internal call the program declares (the names stay owned by it).
void ZentuDeclareInternalCalls(const char* const* names, int32_t count);
// The declared internal calls that no native is registered for, in declaration order.
std::vector<std::string> ZentuInternalCallsWithoutNative();
// Start-up: writes each of those to stderr, "zentu: the internal call \"<name>\" has no native"; returns
// their number.
int32_t ZentuReportInternalCallsWithoutNative();

} // namespace zentu::vm
