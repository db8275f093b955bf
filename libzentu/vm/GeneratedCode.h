// The runtime entry points that generated code calls: resolution by index and token, allocation, boxing,
// internal-call binding and the start-up registration. Included by every generated header.
#pragma once

#include <cstdint>

#include "libzentu/vm/Object.h"
#include "libzentu/vm/Registration.h"
#include "libzentu/vm/ZentuType.h"

namespace zentu::vm
{

struct ZentuMethod;

// Class of a type index, initialised; null for -1.
ManagedClass* ZentuTypeFromIndex(int32_t typeIndex);
// Type record of a type index; null for -1.
const ZentuType* ZentuMetadataGetTypeFromTypeIndex(int32_t typeIndex);
// Method of a method token; null when its low 31 bits are 0.
const ZentuMethod* ZentuMethodFromToken(uint32_t token);
// The interned string of a literal index; null for -1.
ManagedString* ZentuStringLiteralFromIndex(int32_t literalIndex);

ManagedObject* ZentuObjectNew(ManagedClass* klass);
ManagedObject* ZentuBox(ManagedClass* klass, void* value);
ManagedClass* ZentuClassFromType(const ZentuType* type);
// The array that a custom attribute generator fills with its attribute objects.
ManagedObject** ZentuCustomAttributeArrayNew(int32_t count);

// Resolves an internal call by name; an unresolved name stops the process with its name on stderr.
ZentuMethodPointer ZentuResolveInternalCallOrFail(const char* name);

} // namespace zentu::vm

namespace zentu::utils
{

using ZentuStartupCallback = void (*)(void* thread);
void ZentuRegisterStartupCallback(ZentuStartupCallback callback);

} // namespace zentu::utils
