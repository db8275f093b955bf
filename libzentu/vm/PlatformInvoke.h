// Calls into native code from generated wrappers: resolving a function at run time, marshalling strings,
// string arrays, character arrays and delegates, the delegate initialiser and the wait-handle routines
// the thread pools use.
#pragma once

#include <cstdint>

#include "libzentu/vm/Registration.h"

namespace zentu::vm
{

struct ManagedArray;
struct ManagedClass;
struct ManagedObject;
struct ManagedString;
struct ZentuMethod;

// A generated wrapper's descriptor: only its first two fields are read here.
struct ZentuPlatformInvokeDescriptor
{
    const char* libraryName; // NUL-terminated UTF-8
    const char* entryPoint;
};

// The delegate fields the runtime writes, in order after the object header.
struct ZentuDelegate
{
    ManagedObject* klassAndMonitor[2];
    ZentuMethodPointer methodPointer;
    RuntimeInvoker invoker;
    ManagedObject* target;
    const ZentuMethod* method;
};

// The function the descriptor names. Raises DllNotFoundException or EntryPointNotFoundException; nothing
// is cached, so a later call tries again.
void* ZentuPlatformInvokeResolve(const ZentuPlatformInvokeDescriptor* descriptor);

// A new UTF-8 copy on the interop heap; null for null.
char* ZentuPlatformInvokeMarshalStringToCString(ManagedString* text);
// A new managed string from UTF-8 text; null for null.
ManagedString* ZentuPlatformInvokeMarshalCStringToString(const char* text);
// Frees interop memory; null is ignored.
void ZentuPlatformInvokeMarshalFree(void* block);
// Fills `pointers` (length + 1 entries) with new C strings, a null element giving null, and a final null.
// A null array writes nothing.
void ZentuPlatformInvokeMarshalStringArray(ManagedArray* strings, char** pointers);
// Frees `count` strings, then the array itself.
void ZentuPlatformInvokeMarshalFreeStringArray(char** pointers, int32_t count);
// The low byte of each 16-bit character; the buffer holds one byte per element.
void ZentuPlatformInvokeMarshalCharArray(ManagedArray* characters, uint8_t* buffer);
// The native-callable wrapper of the delegate's method; null for null. A method that has no wrapper
// raises NotSupportedException.
ZentuMethodPointer ZentuPlatformInvokeMarshalDelegate(ManagedObject* delegate);

// What a native-to-managed wrapper (generated for a method marked MonoPInvokeCallback) does around the
// managed call: Enter attaches the calling thread to the runtime when it is not attached yet (it stays
// attached until it exits, and is detached then); Escaped hands an exception that would leave managed code into native frames to the domain's
// unhandled-exception event (the wrapper then answers the zero value).
void ZentuNativeToManagedEnter();
void ZentuNativeToManagedEscaped(ManagedObject* exception);

// Stores method record, code pointer, target and the method's invoker. The method must not be null.
void ZentuDelegateInit(ManagedObject* delegate, ManagedObject* target, ZentuMethodPointer code,
                       const ZentuMethod* method);

// A new "ManualResetEvent" through its one-parameter constructor; its exception propagates.
ManagedObject* ZentuWaitHandleNew(bool initialState);
// The wait handle's OS handle ("os_handle", else the "safe_wait_handle" word or its object's handle).
void* ZentuWaitHandleGetOsHandle(ManagedObject* waitHandle);

} // namespace zentu::vm
