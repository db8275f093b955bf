// Managed exceptions: the wrapper (with the GC handle that keeps the exception alive in flight), the
// raise with its trace capture, and the factories of the core library's exceptions.
//
// Rules kept: an exception in flight is held by a normal GC handle its wrapper owns, since the C++ exception storage
// is not scanned; the trace is stored once.
#include "libzentu/vm/Exception.h"

#include <cstdio>
#include <cstring>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Image.h"
#include "libzentu/vm/Object.h"
#include "libzentu/vm/StackTrace.h"

namespace zentu::vm
{
namespace
{

using DefaultConstructor = void (*)(ManagedObject* self, const ZentuMethod* method);

// ArgumentException adds its parameter name right after System.Exception's fields; found by class.
int32_t ParamNameOffset(ManagedClass* klass)
{
    // Walks up the parents, since the field belongs to ArgumentException itself: for
    // ArgumentNullException the first pass fails on the name and the second, on its parent,
    // matches.
    for (ManagedClass* c = klass; c; c = c->parent)
        if (std::strcmp(c->name, "ArgumentException") == 0 && std::strcmp(c->namespaze, "System") == 0)
        {
            // The field list has to be set up before fieldCount and the offsets are read.
            ZentuClassSetupFields(c);
            // 0x50 is static (0x10) plus literal (0x40); such fields have no place in the object,
            // so the first field with neither bit is the parameter name.
            for (uint16_t i = 0; i < c->fieldCount; ++i)
                if (!(ZentuTypeGetAttrs(c->fields[i].type) & 0x50))
                    return c->fields[i].offset;
        }
    // -1 means the class does not derive from ArgumentException; both callers test for it before
    // they touch memory.
    return -1;
}

// Calls the compiled constructor directly, with the method itself as the trailing argument that
// compiled code expects. Without a parameterless constructor or a method pointer the object stays
// as ZentuObjectNew made it.
void RunDefaultConstructor(ManagedObject* object)
{
    const ZentuMethod* ctor = ZentuClassGetMethodFromName(object->klass, ".ctor", 0, 0);
    if (ctor && ctor->methodPointer)
        reinterpret_cast<DefaultConstructor>(ctor->methodPointer)(object, ctor);
}

// The class must derive from System.Exception: the message is written through ZentuException's
// fixed layout with no check of the class. A null class gives null, which ZentuRaiseException
// later turns into a NullReferenceException.
ManagedObject* NewFromClass(ManagedClass* klass, const char* message)
{
    if (!klass)
        return nullptr;
    ManagedObject* exception = ZentuObjectNew(klass);
    // Runs before the message is stored; the other way round, the constructor could overwrite the
    // caller's text with its default.
    RunDefaultConstructor(exception);
    if (message)
        reinterpret_cast<ZentuException*>(exception)->message = ZentuStringNewFromCString(message);
    return exception;
}

ManagedObject* NewCore(const char* namespaze, const char* name, const char* message = nullptr)
{
    return NewFromClass(ZentuClassFromName(ZentuGetCorlibImage(), namespaze, name), message);
}

// Accepts the null that NewCore returns for a missing class, so the factories need no check of
// their own between the two calls.
void SetParamName(ManagedObject* exception, const char* parameterName)
{
    if (!exception || !parameterName)
        return;
    // The offset counts from the start of the object, header included, so it is added to the
    // object pointer as it is.
    int32_t offset = ParamNameOffset(exception->klass);
    if (offset >= 0)
        *reinterpret_cast<ManagedString**>(reinterpret_cast<uint8_t*>(exception) + offset) =
            ZentuStringNewFromCString(parameterName);
}

} // namespace

ZentuExceptionWrapper::ZentuExceptionWrapper(ManagedObject* exception)
    : ex(exception), m_Handle(exception ? ZentuGcHandleNew(exception, false) : 0)
{
}

// Each copy takes a handle of its own, because each destructor frees one. With a shared handle,
// the first copy destroyed would leave the exception unprotected and the second would free the
// handle again.
ZentuExceptionWrapper::ZentuExceptionWrapper(const ZentuExceptionWrapper& other)
    : ex(other.ex), m_Handle(other.ex ? ZentuGcHandleNew(other.ex, false) : 0)
{
}

ZentuExceptionWrapper& ZentuExceptionWrapper::operator=(const ZentuExceptionWrapper& other)
{
    // On self-assignment the free below would drop this wrapper's handle before the new one
    // exists, leaving a moment in which the collector could take the object. Otherwise the other
    // wrapper's handle covers that gap.
    if (this != &other)
    {
        ZentuGcHandleFree(m_Handle);
        ex = other.ex;
        m_Handle = ex ? ZentuGcHandleNew(ex, false) : 0;
    }
    return *this;
}

// Also reached with handle 0, when the wrapper carries null, so ZentuGcHandleFree has to accept 0.
ZentuExceptionWrapper::~ZentuExceptionWrapper() { ZentuGcHandleFree(m_Handle); }

void ZentuRaiseException(ManagedObject* exception)
{
    if (exception == nullptr)
    {
        // Raising null (also what a factory gives for a class name that names no class) raises
        // NullReferenceException, the managed rule for `throw null`; no catch site sees a null exception.
        exception = NewCore("System", "NullReferenceException");
        // Still null only when the core library has no NullReferenceException either. The function
        // may not return and has nothing to throw, so the process ends here.
        if (exception == nullptr)
        {
            std::fprintf(stderr, "zentu: an exception was raised without the class library's exception classes\n");
            std::abort();
        }
    }
    auto* managed = reinterpret_cast<ZentuException*>(exception);
    // An exception that is raised again keeps the trace of its first raise, which shows where it
    // came from.
    if (managed && !managed->trace)
    {
        const std::vector<const ZentuMethod*> frames = ZentuStackTraceCapture();
        ManagedClass* intPtr = ZentuClassFromName(ZentuGetCorlibImage(), "System", "IntPtr");
        // Without System.IntPtr there is no array to hold the frames; the exception is then thrown
        // with a null trace.
        if (intPtr)
        {
            // With no frames this is an empty array, still not null, so a second raise does not
            // capture again.
            ManagedArray* trace = ZentuArrayNewFromElementClass(intPtr, static_cast<int32_t>(frames.size()));
            auto** slots = static_cast<const ZentuMethod**>(ZentuArrayGetElementAddress(trace, sizeof(void*), 0));
            for (size_t i = 0; i < frames.size(); ++i)
                slots[i] = frames[i];
            managed->trace = trace;
        }
    }
    // The wrapper takes its handle while this frame still refers to the exception, so the object
    // stays held as the stack unwinds.
    throw ZentuExceptionWrapper(exception);
}

void ZentuRaiseOutOfMemory() { ZentuRaiseException(NewCore("System", "OutOfMemoryException")); }

void ZentuExceptionRaiseNullReference() { ZentuRaiseException(NewCore("System", "NullReferenceException")); }

// Returns null when the image has no such class. Any class may be named, but it must derive from
// System.Exception for the message to land in the right field.
ManagedObject* ZentuExceptionFromNameMessage(const ZentuImage* image, const char* namespaze, const char* name,
                                             const char* message)
{
    return NewFromClass(ZentuClassFromName(image ? image : ZentuGetCorlibImage(), namespaze, name), message);
}

ManagedObject* ZentuExceptionNewArgument(const char* parameterName, const char* message)
{
    ManagedObject* exception = NewCore("System", "ArgumentException", message);
    SetParamName(exception, parameterName);
    return exception;
}

// No message is passed, so the text is the one the constructor set; only the parameter name is
// added.
ManagedObject* ZentuExceptionNewArgumentNull(const char* parameterName)
{
    ManagedObject* exception = NewCore("System", "ArgumentNullException");
    SetParamName(exception, parameterName);
    return exception;
}

ManagedObject* ZentuExceptionNewTypeInitialization(const char* message, ManagedObject* inner)
{
    ManagedObject* exception = NewCore("System", "TypeInitializationException", message);
    // Overwrites the field even when inner is null, unlike a null message, which leaves its field
    // alone.
    if (exception)
        reinterpret_cast<ZentuException*>(exception)->innerException = reinterpret_cast<ZentuException*>(inner);
    return exception;
}

ManagedObject* ZentuExceptionNewInvalidCast(const char* message)
{
    return NewCore("System", "InvalidCastException", message);
}
ManagedObject* ZentuExceptionNewIndexOutOfRange() { return NewCore("System", "IndexOutOfRangeException"); }
ManagedObject* ZentuExceptionNewTypeLoad() { return NewCore("System", "TypeLoadException"); }
ManagedObject* ZentuExceptionNewOverflow(const char* message)
{
    return NewCore("System", "OverflowException", message);
}
ManagedObject* ZentuExceptionNewFormat(const char* message) { return NewCore("System", "FormatException", message); }
ManagedObject* ZentuExceptionNewSystem() { return NewCore("System", "SystemException"); }
ManagedObject* ZentuExceptionNewNotSupported(const char* message)
{
    return NewCore("System", "NotSupportedException", message);
}
ManagedObject* ZentuExceptionNewArrayTypeMismatch() { return NewCore("System", "ArrayTypeMismatchException"); }
ManagedObject* ZentuExceptionNewEntryPointNotFound(const char* message)
{
    return NewCore("System", "EntryPointNotFoundException", message);
}
ManagedObject* ZentuExceptionNewDllNotFound(const char* message)
{
    return NewCore("System", "DllNotFoundException", message);
}
ManagedObject* ZentuExceptionNewInvalidOperation(const char* message)
{
    return NewCore("System", "InvalidOperationException", message);
}
ManagedObject* ZentuExceptionNewThreadInterrupted()
{
    return NewCore("System.Threading", "ThreadInterruptedException");
}
ManagedObject* ZentuExceptionNewSynchronizationLock(const char* message)
{
    return NewCore("System.Threading", "SynchronizationLockException", message);
}
ManagedObject* ZentuExceptionNewTarget(const char* message)
{
    return NewCore("System.Reflection", "TargetException", message);
}
ManagedObject* ZentuExceptionNewExecutionEngine(const char* message)
{
    return NewCore("System", "ExecutionEngineException", message);
}

ManagedObject* ZentuExceptionNewMaximumGenericDepth()
{
    return NewCore(
        "System", "NotSupportedException",
        "ZENTU encountered a managed type which it cannot convert ahead-of-time. The type uses generic or array types "
        "which are nested beyond the maximum depth which can be converted.");
}

std::string ZentuExceptionFormatInvalidCastMessage(const ManagedClass* source, const ManagedClass* target)
{
    // The empty string is not a null text: handed to a factory through c_str(), it replaces the
    // constructor's message with an empty one.
    if (!source || !target)
        return std::string();
    return std::string("Unable to cast object of type '") + source->name + "' to type '" + target->name + "'.";
}

// For "a.cpp", 12, "Foo", "Bar", "no sockets" and quoted false the result is: a.cpp(12) :
// Unsupported internal call for ZENTU:Foo::Bar - no sockets. None of the texts may be null, as
// they go straight into std::string.
std::string ZentuExceptionFormatUnsupportedInternalCall(const char* file, int line, const char* className,
                                                        const char* methodName, const char* reason, bool quoted)
{
    const char* quote = quoted ? "\"" : "";
    return std::string(file) + "(" + std::to_string(line) + ") : Unsupported internal call for ZENTU:" + className +
           "::" + methodName + " - " + quote + reason + quote;
}

void ZentuRaiseUnsupportedInternalCall(const char* file, int line, const char* className, const char* methodName,
                                       const char* reason, bool quoted)
{
    std::string message =
        ZentuExceptionFormatUnsupportedInternalCall(file, line, className, methodName, reason, quoted);
    ZentuRaiseException(ZentuExceptionNewNotSupported(message.c_str()));
}

// The pointer is the class's own name, without namespace; the caller must not free it.
const char* ZentuExceptionGetClassName(ManagedObject* exception) { return exception ? exception->klass->name : ""; }

ManagedString* ZentuExceptionGetParamName(ManagedObject* exception)
{
    // Null and exceptions outside ArgumentException's family both end as -1 and give null, the
    // same answer as a parameter name that was not set.
    int32_t offset = exception ? ParamNameOffset(exception->klass) : -1;
    return offset < 0 ? nullptr : *reinterpret_cast<ManagedString**>(reinterpret_cast<uint8_t*>(exception) + offset);
}

} // namespace zentu::vm
