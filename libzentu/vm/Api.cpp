// The runtime's public entry points: each forwards to one runtime operation with the same arguments.
#include "libzentu/vm/Api.h"

#include <cstdlib>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/InternalCalls.h"
#include "libzentu/vm/Liveness.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{

// Gives the engine plain functions over the runtime's classes, objects, strings, threads and
// collector. Calls go straight through to a runtime operation or read a field of a metadata
// record. The few additions are signed casts of lengths, a bounds check on parameters, class
// initialisation before a size is read and a catch around object creation. No state is kept here:
// handles, iteration cursors and liveness states stay with the caller between calls.
void ZentuApiAddInternalCall(const char* name, ZentuMethodPointer function)
{
    ZentuRegisterInternalCall(name, function);
}
// The block goes to std::free, so it must come from the C heap; a null block is ignored.
void ZentuApiFree(void* block) { std::free(block); }

const ZentuImage* ZentuApiGetCorlibImage() { return ZentuGetCorlibImage(); }
const ZentuImage* ZentuApiAssemblyGetImage(const ZentuAssemblyDefinition* assembly)
{
    return ZentuAssemblyGetImage(assembly);
}
ZentuDomain* ZentuApiDomainGet() { return ZentuDomainGet(); }
// The domain argument is ignored; the assembly is looked up by name alone.
const ZentuAssemblyDefinition* ZentuApiDomainAssemblyOpen(ZentuDomain*, const char* name)
{
    return ZentuAssemblyLoad(name);
}

ManagedClass* ZentuApiArrayClassGet(ManagedClass* elementClass, uint32_t rank)
{
    return ZentuClassGetArrayClass(elementClass, rank);
}
uint32_t ZentuApiArrayLength(ManagedArray* array) { return ZentuArrayGetLength(array); }
// Takes the element class, where ZentuApiArrayNewSpecific takes the array class itself. The length
// becomes a signed 32-bit count, so callers must keep it at or below 2147483647.
ManagedArray* ZentuApiArrayNew(ManagedClass* elementClass, uint32_t length)
{
    return ZentuArrayNewFromElementClass(elementClass, static_cast<int32_t>(length));
}
ManagedArray* ZentuApiArrayNewSpecific(ManagedClass* arrayClass, uint32_t length)
{
    return ZentuArrayNew(arrayClass, static_cast<int32_t>(length));
}
int32_t ZentuApiClassArrayElementSize(ManagedClass* arrayClass) { return ZentuClassGetArrayElementSize(arrayClass); }

ManagedClass* ZentuApiClassFromName(const ZentuImage* image, const char* namespaze, const char* name)
{
    return ZentuClassFromName(image, namespaze, name);
}
ManagedClass* ZentuApiClassFromType(const ZentuType* type) { return ZentuClassFromType(type); }
const ZentuType* ZentuApiClassGetType(ManagedClass* klass) { return ZentuClassGetType(klass); }
const ZentuType* ZentuApiClassGetElementType(ManagedClass* klass) { return ZentuClassGetElementType(klass); }
// The name, namespace, parent, image and flags are read straight from the record without
// initialising the class. The returned pointers are the record's own, so the caller must not free
// them.
const char* ZentuApiClassGetName(ManagedClass* klass) { return klass->name; }
const char* ZentuApiClassGetNamespace(ManagedClass* klass) { return klass->namespaze; }
ManagedClass* ZentuApiClassGetParent(ManagedClass* klass) { return klass->parent; }
const ZentuImage* ZentuApiClassGetImage(ManagedClass* klass) { return klass->image; }
const char* ZentuApiClassGetImageName(ManagedClass* klass) { return ZentuClassGetImageName(klass); }
uint32_t ZentuApiClassGetFlags(ManagedClass* klass) { return klass->flags; }
int32_t ZentuApiClassInstanceSize(ManagedClass* klass)
{
    // instanceSize is read directly from the record below, so the class has to be initialised
    // first; otherwise the size could be read before it is computed.
    ZentuClassInit(klass);
    return static_cast<int32_t>(klass->instanceSize);
}
int32_t ZentuApiClassValueSize(ManagedClass* klass, uint32_t* alignment)
{
    return ZentuClassGetValueSize(klass, alignment);
}
bool ZentuApiClassIsValueType(ManagedClass* klass) { return ZentuClassIsValueType(klass); }
bool ZentuApiClassIsEnum(ManagedClass* klass) { return ZentuClassIsEnum(klass); }
bool ZentuApiClassIsGeneric(ManagedClass* klass) { return ZentuClassIsGeneric(klass); }
bool ZentuApiClassIsAbstract(ManagedClass* klass) { return ZentuClassIsAbstract(klass); }
bool ZentuApiClassIsInterface(ManagedClass* klass) { return ZentuClassIsInterface(klass); }
// checkInterfaces is passed on unchanged; whether interfaces count as bases is the caller's choice
// on each call.
bool ZentuApiClassIsSubclassOf(ManagedClass* klass, ManagedClass* base, bool checkInterfaces)
{
    return ZentuClassIsSubclassOf(klass, base, checkInterfaces);
}
bool ZentuApiClassHasAttribute(ManagedClass* klass, ManagedClass* attributeClass)
{
    return ZentuClassHasAttribute(klass, attributeClass);
}
// The cursor lives in the caller's variable behind iter. This layer remembers nothing, so two
// walks with separate cursors do not disturb each other here.
const ZentuField* ZentuApiClassGetFields(ManagedClass* klass, void** iter) { return ZentuClassGetFields(klass, iter); }
const ZentuMethod* ZentuApiClassGetMethods(ManagedClass* klass, void** iter)
{
    return ZentuClassGetMethods(klass, iter);
}
ZentuField* ZentuApiClassGetFieldFromName(ManagedClass* klass, const char* name)
{
    return ZentuClassGetFieldFromName(klass, name);
}

const char* ZentuApiFieldGetName(const ZentuField* field) { return field->name; }
// The flags come from the attributes of the field's type, not from a member of the field record.
int32_t ZentuApiFieldGetFlags(const ZentuField* field) { return ZentuTypeGetAttrs(field->type); }
ManagedClass* ZentuApiFieldGetParent(const ZentuField* field) { return field->parent; }
// The stored offset is returned as it stands, with no class initialisation here, unlike
// ZentuApiClassInstanceSize.
int32_t ZentuApiFieldGetOffset(const ZentuField* field) { return field->offset; }
const ZentuType* ZentuApiFieldGetType(const ZentuField* field) { return field->type; }

const ZentuType* ZentuApiMethodGetReturnType(const ZentuMethod* method) { return method->returnType; }
const char* ZentuApiMethodGetName(const ZentuMethod* method) { return method->name; }
ManagedClass* ZentuApiMethodGetClass(const ZentuMethod* method) { return method->klass; }
// Bit 0 of bits marks a generic method and bit 1 an inflated one. The two are tested separately,
// so a method with bits == 2 is inflated but not generic.
bool ZentuApiMethodIsGeneric(const ZentuMethod* method) { return (method->bits & 1u) != 0; }
bool ZentuApiMethodIsInflated(const ZentuMethod* method) { return (method->bits & 2u) != 0; }
// The test is inverted: a set 0x10 bit in flags means the method is not an instance method.
bool ZentuApiMethodIsInstance(const ZentuMethod* method) { return (method->flags & 0x10u) == 0; }
uint32_t ZentuApiMethodGetParamCount(const ZentuMethod* method) { return method->parametersCount; }
const ZentuType* ZentuApiMethodGetParam(const ZentuMethod* method, uint32_t index)
{
    // An index at or past the count gives null instead of reading beyond the parameter array: with
    // two parameters, 0 and 1 are valid and 2 gives null.
    return index < method->parametersCount ? method->parameters[index].type : nullptr;
}

ManagedClass* ZentuApiObjectGetClass(ManagedObject* object) { return ZentuObjectGetClass(object); }
ManagedObject* ZentuApiObjectNew(ManagedClass* klass)
{
    // Only the wrapper of a managed exception is caught. Another kind of C++ exception still
    // reaches the caller, and the managed exception itself is dropped, so null is the only sign of
    // failure.
    try
    {
        return ZentuObjectNew(klass);
    }
    catch (const ZentuExceptionWrapper&)
    {
        return nullptr;
    }
}
void* ZentuApiObjectUnbox(ManagedObject* object) { return ZentuUnbox(object); }
// Unlike ZentuApiObjectNew there is no catch here, so a managed exception raised while boxing
// propagates to the caller.
ManagedObject* ZentuApiValueBox(ManagedClass* klass, void* value) { return ZentuBox(klass, value); }

int32_t ZentuApiStringLength(ManagedString* string) { return ZentuStringGetLength(string); }
char16_t* ZentuApiStringChars(ManagedString* string) { return ZentuStringGetChars(string); }
ManagedString* ZentuApiStringNew(const char* text) { return ZentuStringNewFromCString(text); }
// The length counts UTF-8 bytes, not characters: "é" takes 2. It is cast to a signed 32-bit value,
// so it must not exceed 2147483647.
ManagedString* ZentuApiStringNewLen(const char* text, uint32_t byteLength)
{
    return ZentuStringNewUtf8(text, static_cast<int32_t>(byteLength));
}
// Does the same as ZentuApiStringNew; both entry points have to stay in step.
ManagedString* ZentuApiStringNewWrapper(const char* text) { return ZentuStringNewFromCString(text); }

void ZentuApiRaiseException(ManagedObject* exception) { ZentuRaiseException(exception); }
ManagedObject* ZentuApiExceptionFromNameMessage(const ZentuImage* image, const char* namespaze, const char* name,
                                                const char* message)
{
    return ZentuExceptionFromNameMessage(image, namespaze, name, message);
}

ManagedThread* ZentuApiThreadCurrent() { return ZentuThreadCurrent(); }
ManagedThread* ZentuApiThreadAttach(ZentuDomain* domain) { return ZentuThreadAttach(domain); }
void ZentuApiThreadDetach(ManagedThread* thread) { ZentuThreadDetach(thread); }

// Starts a calculation and returns the state that the calls below need. The order is Begin, then
// any number of FromRoot and FromStatics calls, then End with that same state. userData is handed
// on together with the report callback.
ZentuLivenessState* ZentuApiLivenessBegin(ManagedClass* filter, int32_t expectedCount,
                                          void (*report)(void** objects, int32_t count, void* userData), void* userData,
                                          void (*onWorldStarted)(), void (*onWorldStopping)())
{
    return ZentuLivenessBegin(filter, expectedCount, report, userData, onWorldStarted, onWorldStopping);
}
void ZentuApiLivenessFromRoot(ManagedObject* root, ZentuLivenessState* state) { ZentuLivenessFromRoot(root, state); }
void ZentuApiLivenessFromStatics(ZentuLivenessState* state) { ZentuLivenessFromStatics(state); }
void ZentuApiLivenessEnd(ZentuLivenessState* state) { ZentuLivenessEnd(state); }
void ZentuApiGcStopWorld() { ZentuGcStopWorld(); }
void ZentuApiGcStartWorld() { ZentuGcStartWorld(); }

void ZentuApiGcCollect() { ZentuGcCollect(); }
// The caller gets a number instead of a pointer; it is the key for ZentuApiGcHandleGetTarget until
// ZentuApiGcHandleFree.
uint32_t ZentuApiGcHandleNew(ManagedObject* object, bool pinned) { return ZentuGcHandleNew(object, pinned); }
ManagedObject* ZentuApiGcHandleGetTarget(uint32_t handle) { return ZentuGcHandleGetTarget(handle); }
void ZentuApiGcHandleFree(uint32_t handle) { ZentuGcHandleFree(handle); }

} // namespace zentu::vm
