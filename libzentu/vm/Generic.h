// Structural hashing and equality of types and argument lists, and the inflation of generic methods.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm {

struct ZentuType;
struct ZentuGenericInst;
struct ZentuGenericMethod;
struct ZentuMethod;

size_t ZentuTypeHash(const ZentuType* type);
bool ZentuTypeEquals(const ZentuType* a, const ZentuType* b);
size_t ZentuGenericInstHash(const ZentuGenericInst* inst);
bool ZentuGenericInstEquals(const ZentuGenericInst* a, const ZentuGenericInst* b);
bool ZentuTypeIsReference(const ZentuType* type);
// The inflated method record of a generic method instance, made once.
const ZentuMethod* ZentuGenericMethodGetMethod(const ZentuGenericMethod* genericMethod);

} // namespace zentu::vm

namespace zentu::vm {

struct ZentuGenericClass;
struct ZentuGenericContext;
struct ManagedClass;

// The class of a generic instance, made once.
ManagedClass* ZentuGenericClassGetClass(ZentuGenericClass* genericClass);
// The type with its generic parameters replaced by the context's arguments; the type itself when
// nothing changes. Field and parameter attribute bits are kept.
const ZentuType* ZentuInflateType(const ZentuType* type, const ZentuGenericContext* context);
const ZentuGenericInst* ZentuGenericInstInflate(const ZentuGenericInst* inst, const ZentuGenericContext* context);
// The runtime generic context of an instance class.
void ZentuGenericClassSetupContext(ManagedClass* klass);

// The generic class of a definition over an interned argument list: the registration's when it has
// one, else one made once.
ZentuGenericClass* ZentuGenericClassGet(int32_t typeDefinitionIndex, const ZentuGenericInst* classInst);

} // namespace zentu::vm
