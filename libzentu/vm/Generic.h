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
struct ZentuGenericContext;
size_t ZentuGenericContextHash(const ZentuGenericContext* context);
bool ZentuGenericContextEquals(const ZentuGenericContext* a, const ZentuGenericContext* b);
bool ZentuTypeDefinitionIsValueType(int32_t typeDefinitionIndex);
bool ZentuTypeDefinitionIsEnum(int32_t typeDefinitionIndex);
// The inflated method record of a generic method instance, made once.
const ZentuMethod* ZentuGenericMethodGetMethod(const ZentuGenericMethod* genericMethod);

} // namespace zentu::vm

namespace zentu::vm {

struct ZentuGenericClass;
struct ZentuGenericContext;
struct ManagedClass;

// The class of a generic instance, made once; a definition index without a class raises NotSupportedException.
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
ZentuGenericClass* ZentuGenericClassFromClass(ManagedClass* definition, const ZentuGenericInst* classInst);
// Start-up: a generic class of the metadata registration joins the cache.
void ZentuGenericClassCacheAdd(ZentuGenericClass* genericClass);
ManagedClass* ZentuGenericClassGetDefinition(const ZentuGenericClass* genericClass);
// The method of a class's definition in the class's context (its declaring class is the instance).
const ZentuMethod* ZentuInflateMethodInClass(const ZentuMethod* definition, ManagedClass* klass, const ZentuGenericContext* context);
// Tests only, with the metadata cache's reset: forgets the generic classes and inflated methods.
void ZentuGenericCachesResetForTests();
const ZentuGenericMethod* ZentuGenericMethodInflate(const ZentuGenericMethod* genericMethod, const ZentuGenericContext* context);

} // namespace zentu::vm
