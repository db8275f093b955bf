// Structural hashing and equality of types and argument lists, and the inflation of generic methods.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zentu::vm
{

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

namespace zentu::vm
{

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
const ZentuMethod* ZentuInflateMethodInClass(const ZentuMethod* definition, ManagedClass* klass,
                                             const ZentuGenericContext* context);
// Tests only, with the metadata cache's reset: forgets the generic classes and inflated methods.
void ZentuGenericCachesResetForTests();
const ZentuGenericMethod* ZentuGenericMethodInflate(const ZentuGenericMethod* genericMethod,
                                                    const ZentuGenericContext* context);

struct ZentuGenericContainer;
struct ZentuGenericParameter;
// The class that owns a generic container: the type's class, or a method container's declaring class.
ManagedClass* ZentuGenericContainerGetOwnerClass(const ZentuGenericContainer* container);
// The container's parameter of that number (its first parameter index + number); null outside the container.
const ZentuGenericParameter* ZentuGenericContainerGetParameter(const ZentuGenericContainer* container, int32_t number);

// The runtime generic context of entries [firstIndex, firstIndex + count) of the metadata, inflated with
// the context: kind 1 the type, kind 2 its class, kind 3 the generic method entry's method re-inflated; other
// kinds give null entries. Null for index -1 (and for a count that is not positive).
void** ZentuInflateRgctx(int32_t firstIndex, int32_t count, const ZentuGenericContext* context);

// Entry `index` of a runtime generic context as the kind it was declared with ("type", "class",
// "method"): a body shared over reference types reads its arguments' records this way. The method forms
// read a generic method instance's own context, the class forms a generic instance class's (initialising
// the class). An index outside the context, or an entry of another kind, is a fault of the calling code:
// the process stops with a message.
const ZentuType* ZentuMethodGetRgctxType(const ZentuMethod* method, int32_t index);
ManagedClass* ZentuMethodGetRgctxClass(const ZentuMethod* method, int32_t index);
const ZentuMethod* ZentuMethodGetRgctxMethod(const ZentuMethod* method, int32_t index);
const ZentuType* ZentuClassGetRgctxType(ManagedClass* klass, int32_t index);
ManagedClass* ZentuClassGetRgctxClass(ManagedClass* klass, int32_t index);
const ZentuMethod* ZentuClassGetRgctxMethod(ManagedClass* klass, int32_t index);

} // namespace zentu::vm
