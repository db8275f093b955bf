// Platform invoke: run-time resolution of native functions, marshalling, delegates to function pointers,
// the delegate initialiser and the wait-handle routines.
//
// Rules kept: the record of loaded libraries has its own lock (resolution runs on any thread); nothing is cached on
// failure. A wait handle's OS handle is its "os_handle" word when the class has one, else its "safe_wait_handle"
// (this class library keeps the OS event in that field itself). Delegates of methods without a native-to-managed
// wrapper cannot be marshalled (NotSupportedException); the generator writes none yet.
#include "libzentu/vm/PlatformInvoke.h"

#include <atomic>
#include <cstring>
#include <string>

#include "libzentu/os/Environment.h"
#include "libzentu/os/Library.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Field.h"
#include "libzentu/vm/Generic.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Invoke.h"
#include "libzentu/vm/MetadataCache.h"
#include "libzentu/vm/MetadataFormat.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/Thread.h"

namespace zentu::vm
{
namespace
{

char* CopyToInterop(const std::string& text)
{
    auto* copy = static_cast<char*>(ZentuMarshalAlloc(text.size() + 1));
    if (!copy)
        ZentuRaiseOutOfMemory();
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

ManagedClass* ManualResetEventClass()
{
    // Plain first-use caches: every thread that races here stores the same value.
    static std::atomic<ManagedClass*> cached{nullptr};
    ManagedClass* klass = cached.load(std::memory_order_acquire);
    if (!klass)
    {
        klass = ZentuClassFromName(nullptr, "System.Threading", "ManualResetEvent");
        cached.store(klass, std::memory_order_release);
    }
    return klass;
}

// The two fields the OS handle may live in, looked up once.
struct WaitHandleFields
{
    const ZentuField* osHandle;
    const ZentuField* safeWaitHandle;
};

const WaitHandleFields& HandleFields()
{
    static const WaitHandleFields fields = []
    {
        ManagedClass* klass = ManualResetEventClass();
        ZentuClassInit(klass);
        return WaitHandleFields{ZentuClassGetFieldFromName(klass, "os_handle"),
                                ZentuClassGetFieldFromName(klass, "safe_wait_handle")};
    }();
    return fields;
}

void* ReadPointer(const void* address)
{
    void* value;
    std::memcpy(&value, address, sizeof value);
    return value;
}

} // namespace

void* ZentuPlatformInvokeResolve(const ZentuPlatformInvokeDescriptor* descriptor)
{
    const std::string library = descriptor->libraryName ? descriptor->libraryName : "";
    const std::string entry = descriptor->entryPoint ? descriptor->entryPoint : "";
    void* handle = os::ZentuOsLibraryLoad(library);
    if (!handle)
        ZentuRaiseException(ZentuExceptionNewDllNotFound(
            ("Unable to load DLL '" + library + "': The specified module could not be found.").c_str()));
    void* function = os::ZentuOsLibrarySymbol(handle, entry);
    if (!function)
        ZentuRaiseException(ZentuExceptionNewEntryPointNotFound(
            ("Unable to find an entry point named '" + entry + "' in '" + library + "'.").c_str()));
    return function;
}

char* ZentuPlatformInvokeMarshalStringToCString(ManagedString* text)
{
    if (!text)
        return nullptr;
    return CopyToInterop(utils::ZentuUtf16ToUtf8(text->chars, text->length));
}

ManagedString* ZentuPlatformInvokeMarshalCStringToString(const char* text)
{
    return text ? ZentuStringNewFromCString(text) : nullptr;
}

void ZentuPlatformInvokeMarshalFree(void* block)
{
    if (block)
        ZentuMarshalFree(block);
}

void ZentuPlatformInvokeMarshalStringArray(ManagedArray* strings, char** pointers)
{
    if (!strings)
        return;
    const uint32_t length = ZentuArrayGetLength(strings);
    auto** elements = static_cast<ManagedString**>(ZentuArrayGetElementAddress(strings, sizeof(void*), 0));
    for (uint32_t i = 0; i < length; ++i)
        pointers[i] = ZentuPlatformInvokeMarshalStringToCString(elements[i]);
    pointers[length] = nullptr;
}

void ZentuPlatformInvokeMarshalFreeStringArray(char** pointers, int32_t count)
{
    if (!pointers)
        return;
    for (int32_t i = 0; i < count; ++i)
        ZentuPlatformInvokeMarshalFree(pointers[i]);
    ZentuMarshalFree(pointers);
}

void ZentuPlatformInvokeMarshalCharArray(ManagedArray* characters, uint8_t* buffer)
{
    if (!characters)
        return;
    const uint32_t length = ZentuArrayGetLength(characters);
    const auto* units = static_cast<const char16_t*>(ZentuArrayGetElementAddress(characters, sizeof(char16_t), 0));
    for (uint32_t i = 0; i < length; ++i)
        buffer[i] = static_cast<uint8_t>(units[i] & 0xff);
}

ZentuMethodPointer ZentuPlatformInvokeMarshalDelegate(ManagedObject* delegate)
{
    if (!delegate)
        return nullptr;
    const ZentuMethod* method = reinterpret_cast<ZentuDelegate*>(delegate)->method;
    const ZentuMethodDefinition* definition = method ? method->methodDefinition : nullptr;
    ZentuMethodPointer wrapper = definition ? ZentuGetDelegateWrapper(definition->delegateWrapperIndex) : nullptr;
    if (!wrapper)
        ZentuRaiseException(ZentuExceptionNewNotSupported("To marshal a manged method, please add an attribute named "
                                                          "'MonoPInvokeCallback' to the method definition."));
    return wrapper;
}

namespace
{
// A thread that a call from native code attached stays attached while it lives and is detached when it
// exits. Left attached, the collector kept the record of a thread that was gone, and a later thread given
// the same thread identifier crashed in its first allocation.
struct NativeAttachment
{
    ManagedThread* thread = nullptr;
    ~NativeAttachment()
    {
        if (thread != nullptr && ZentuThreadCurrent() == thread)
            ZentuThreadDetach(thread);
    }
};
thread_local NativeAttachment t_NativeAttachment;
} // namespace

void ZentuNativeToManagedEnter()
{
    if (ZentuThreadCurrent() != nullptr)
        return;
    ManagedThread* thread = ZentuThreadAttach(ZentuDomainGet());
    // Touched after the attach, so its clean-up runs before that of any thread-local the attach set up.
    t_NativeAttachment.thread = thread;
}

void ZentuNativeToManagedEscaped(ManagedObject* exception) { ZentuUnhandledException(exception); }

void ZentuDelegateInit(ManagedObject* delegate, ManagedObject* target, ZentuMethodPointer code,
                       const ZentuMethod* method)
{
    auto* fields = reinterpret_cast<ZentuDelegate*>(delegate);
    fields->method = method;
    fields->methodPointer = code;
    if (target)
        fields->target = target;
    fields->invoker = method->invoker;
}

ManagedObject* ZentuWaitHandleNew(bool initialState)
{
    static std::atomic<const ZentuMethod*> cached{nullptr};
    const ZentuMethod* ctor = cached.load(std::memory_order_acquire);
    if (!ctor)
    {
        ctor = ZentuClassGetMethodFromName(ManualResetEventClass(), ".ctor", 1, 0);
        cached.store(ctor, std::memory_order_release);
    }
    ManagedObject* event = ZentuObjectNew(ManualResetEventClass());
    void* arguments[] = {&initialState};
    ManagedObject* exception = nullptr;
    ZentuRuntimeInvoke(ctor, event, arguments, &exception);
    if (exception)
        ZentuRaiseException(exception);
    return event;
}

void* ZentuWaitHandleGetOsHandle(ManagedObject* waitHandle)
{
    const WaitHandleFields& fields = HandleFields();
    const auto* bytes = reinterpret_cast<const uint8_t*>(waitHandle);
    if (fields.osHandle)
        return ReadPointer(bytes + ZentuFieldGetOffset(fields.osHandle));
    if (!fields.safeWaitHandle)
        return nullptr;
    void* word = ReadPointer(bytes + ZentuFieldGetOffset(fields.safeWaitHandle));
    // This class library keeps the OS handle itself in a pointer-sized "safe_wait_handle"; a reference
    // there is a safe-handle object whose first field holds it.
    if (!ZentuTypeIsReference(ZentuFieldGetType(fields.safeWaitHandle)) || !word)
        return word;
    return ReadPointer(static_cast<const uint8_t*>(word) + sizeof(ManagedObject));
}

} // namespace zentu::vm
