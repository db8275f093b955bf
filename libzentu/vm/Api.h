// The runtime's public entry points for the engine: thin forwarders to runtime operations. Entry points
// of operations the runtime does not have yet (invocation, monitors, reflection objects, type names,
// thread pools) come with those operations.
#pragma once

#include <cstdint>

#include "libzentu/vm/Registration.h"

namespace zentu::vm
{

// Declares the functions through which the engine reaches the runtime. The record types are only
// forward-declared, so callers hold pointers and go through these functions instead of touching
// the layouts. Typical use runs from an image to a class, from the class to its fields and
// methods, and from the class to new objects or arrays. Some calls come in pairs that the caller
// must complete: stopping and starting the world, beginning and ending a liveness calculation,
// creating and freeing a handle.
struct ManagedArray;
struct ManagedClass;
struct ManagedObject;
struct ManagedString;
struct ManagedThread;
struct ZentuDomain;
struct ZentuField;
struct ZentuImage;
struct ZentuMethod;
struct ZentuType;
struct ZentuAssemblyDefinition;

void ZentuApiAddInternalCall(const char* name, ZentuMethodPointer function);
// Frees a block the runtime allocated for the caller.
void ZentuApiFree(void* block);

const ZentuImage* ZentuApiGetCorlibImage();
const ZentuImage* ZentuApiAssemblyGetImage(const ZentuAssemblyDefinition* assembly);
ZentuDomain* ZentuApiDomainGet();
// The domain is not used in the lookup; only the name selects the assembly.
const ZentuAssemblyDefinition* ZentuApiDomainAssemblyOpen(ZentuDomain* domain, const char* name);

ManagedClass* ZentuApiArrayClassGet(ManagedClass* elementClass, uint32_t rank);
uint32_t ZentuApiArrayLength(ManagedArray* array);
// The class given is that of the elements. The length is unsigned here but converted to a signed
// 32-bit count, so 2147483647 is the upper limit.
ManagedArray* ZentuApiArrayNew(ManagedClass* elementClass, uint32_t length);
// The class given is the array class itself, such as one obtained from ZentuApiArrayClassGet.
ManagedArray* ZentuApiArrayNewSpecific(ManagedClass* arrayClass, uint32_t length);
int32_t ZentuApiClassArrayElementSize(ManagedClass* arrayClass);

ManagedClass* ZentuApiClassFromName(const ZentuImage* image, const char* namespaze, const char* name);
ManagedClass* ZentuApiClassFromType(const ZentuType* type);
const ZentuType* ZentuApiClassGetType(ManagedClass* klass);
const ZentuType* ZentuApiClassGetElementType(ManagedClass* klass);
const char* ZentuApiClassGetName(ManagedClass* klass);
const char* ZentuApiClassGetNamespace(ManagedClass* klass);
ManagedClass* ZentuApiClassGetParent(ManagedClass* klass);
const ZentuImage* ZentuApiClassGetImage(ManagedClass* klass);
const char* ZentuApiClassGetImageName(ManagedClass* klass);
uint32_t ZentuApiClassGetFlags(ManagedClass* klass);
// Initialises the class before reading the size, so unlike the plain getters above it can have
// side effects.
int32_t ZentuApiClassInstanceSize(ManagedClass* klass);
// The size is the result; alignment is a second output, written through the pointer.
int32_t ZentuApiClassValueSize(ManagedClass* klass, uint32_t* alignment);
bool ZentuApiClassIsValueType(ManagedClass* klass);
bool ZentuApiClassIsEnum(ManagedClass* klass);
bool ZentuApiClassIsGeneric(ManagedClass* klass);
bool ZentuApiClassIsAbstract(ManagedClass* klass);
bool ZentuApiClassIsInterface(ManagedClass* klass);
bool ZentuApiClassIsSubclassOf(ManagedClass* klass, ManagedClass* base, bool checkInterfaces);
bool ZentuApiClassHasAttribute(ManagedClass* klass, ManagedClass* attributeClass);
// iter points to a cursor that the caller owns and passes again on each step of one walk; use a
// separate cursor for each walk.
const ZentuField* ZentuApiClassGetFields(ManagedClass* klass, void** iter);
const ZentuMethod* ZentuApiClassGetMethods(ManagedClass* klass, void** iter);
ZentuField* ZentuApiClassGetFieldFromName(ManagedClass* klass, const char* name);

const char* ZentuApiFieldGetName(const ZentuField* field);
int32_t ZentuApiFieldGetFlags(const ZentuField* field);
ManagedClass* ZentuApiFieldGetParent(const ZentuField* field);
// Gives the offset as recorded in the field; this call does not initialise the declaring class.
int32_t ZentuApiFieldGetOffset(const ZentuField* field);
const ZentuType* ZentuApiFieldGetType(const ZentuField* field);

const ZentuType* ZentuApiMethodGetReturnType(const ZentuMethod* method);
const char* ZentuApiMethodGetName(const ZentuMethod* method);
ManagedClass* ZentuApiMethodGetClass(const ZentuMethod* method);
bool ZentuApiMethodIsGeneric(const ZentuMethod* method);
bool ZentuApiMethodIsInflated(const ZentuMethod* method);
bool ZentuApiMethodIsInstance(const ZentuMethod* method);
uint32_t ZentuApiMethodGetParamCount(const ZentuMethod* method);
// The index counts from 0, and one at or past the parameter count gives null.
const ZentuType* ZentuApiMethodGetParam(const ZentuMethod* method, uint32_t index);

ManagedClass* ZentuApiObjectGetClass(ManagedObject* object);
// Null when allocating raised a managed exception; the exception does not propagate.
ManagedObject* ZentuApiObjectNew(ManagedClass* klass);
void* ZentuApiObjectUnbox(ManagedObject* object);
// Managed exceptions are not caught here, in contrast to ZentuApiObjectNew.
ManagedObject* ZentuApiValueBox(ManagedClass* klass, void* value);

int32_t ZentuApiStringLength(ManagedString* string);
char16_t* ZentuApiStringChars(ManagedString* string);
ManagedString* ZentuApiStringNew(const char* text);
// byteLength is the number of UTF-8 bytes and is converted to a signed 32-bit value.
ManagedString* ZentuApiStringNewLen(const char* text, uint32_t byteLength);
ManagedString* ZentuApiStringNewWrapper(const char* text);

// Control never comes back, so code after the call is dead and callers must do their own clean-up
// first.
[[noreturn]] void ZentuApiRaiseException(ManagedObject* exception);
// Returns the exception object; raising it is a separate step through ZentuApiRaiseException.
ManagedObject* ZentuApiExceptionFromNameMessage(const ZentuImage* image, const char* namespaze, const char* name,
                                                const char* message);

ManagedThread* ZentuApiThreadCurrent();
ManagedThread* ZentuApiThreadAttach(ZentuDomain* domain);
void ZentuApiThreadDetach(ManagedThread* thread);

// The liveness calculation (libzentu/vm/Liveness.h): Begin stops the world until End; reports come in
// batches of at most 64 objects of the filter class (null: every class).
struct ZentuLivenessState;
ZentuLivenessState* ZentuApiLivenessBegin(ManagedClass* filter, int32_t expectedCount,
                                          void (*report)(void** objects, int32_t count, void* userData), void* userData,
                                          void (*onWorldStarted)(), void (*onWorldStopping)());
// May be called for several roots between Begin and End, always with the state that Begin
// returned.
void ZentuApiLivenessFromRoot(ManagedObject* root, ZentuLivenessState* state);
void ZentuApiLivenessFromStatics(ZentuLivenessState* state);
void ZentuApiLivenessEnd(ZentuLivenessState* state);
// Suspends every registered thread but the caller until the restart.
void ZentuApiGcStopWorld();
// Must follow ZentuApiGcStopWorld; until then the other registered threads stay suspended.
void ZentuApiGcStartWorld();

void ZentuApiGcCollect();
// Keep the returned number: it is needed to reach the object and to release the handle.
uint32_t ZentuApiGcHandleNew(ManagedObject* object, bool pinned);
ManagedObject* ZentuApiGcHandleGetTarget(uint32_t handle);
void ZentuApiGcHandleFree(uint32_t handle);

} // namespace zentu::vm
