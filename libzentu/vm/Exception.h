// Managed exceptions as native exceptions: the wrapper that carries one across native frames, the raise
// and the factories of the core library's exceptions.
#pragma once

#include <cstdint>
#include <string>

namespace zentu::vm
{

struct ManagedArray;
struct ManagedClass;
struct ManagedObject;
struct ManagedString;
struct ZentuImage;

// The fields of System.Exception the runtime writes: its first three instance fields, in this order.
struct ZentuException
{
    ManagedObject* klassAndMonitor[2];
    // System.IntPtr elements, each a ZentuMethod pointer; outermost frame first.
    ManagedArray* trace;
    ZentuException* innerException;
    ManagedString* message;
};

// Holds a normal GC handle to the exception while it is in flight: the C++ exception storage is not
// scanned by the collector, so the object would otherwise be reachable from nowhere.
class ZentuExceptionWrapper
{
public:
    explicit ZentuExceptionWrapper(ManagedObject* exception);
    ZentuExceptionWrapper(const ZentuExceptionWrapper& other);
    ZentuExceptionWrapper& operator=(const ZentuExceptionWrapper& other);
    ~ZentuExceptionWrapper();

    ManagedObject* ex;

private:
    uint32_t m_Handle;
};

// Captures the trace when the exception has none, then throws ZentuExceptionWrapper.
[[noreturn]] void ZentuRaiseException(ManagedObject* exception);
[[noreturn]] void ZentuRaiseOutOfMemory();
[[noreturn]] void ZentuExceptionRaiseNullReference();

// Each factory makes the core library's class, runs its parameterless constructor and then stores the
// texts; a null text leaves its field as the constructor set it.
// Null image: the core library.
ManagedObject* ZentuExceptionFromNameMessage(const ZentuImage* image, const char* namespaze, const char* name,
                                             const char* message);
ManagedObject* ZentuExceptionNewArgument(const char* parameterName, const char* message);
ManagedObject* ZentuExceptionNewArgumentNull(const char* parameterName);
ManagedObject* ZentuExceptionNewTypeInitialization(const char* message, ManagedObject* inner);
ManagedObject* ZentuExceptionNewInvalidCast(const char* message);
ManagedObject* ZentuExceptionNewIndexOutOfRange();
ManagedObject* ZentuExceptionNewTypeLoad();
ManagedObject* ZentuExceptionNewOverflow(const char* message);
ManagedObject* ZentuExceptionNewFormat(const char* message);
ManagedObject* ZentuExceptionNewSystem();
ManagedObject* ZentuExceptionNewNotSupported(const char* message);
ManagedObject* ZentuExceptionNewArrayTypeMismatch();
ManagedObject* ZentuExceptionNewEntryPointNotFound(const char* message);
ManagedObject* ZentuExceptionNewDllNotFound(const char* message);
ManagedObject* ZentuExceptionNewInvalidOperation(const char* message);
ManagedObject* ZentuExceptionNewThreadInterrupted();
ManagedObject* ZentuExceptionNewSynchronizationLock(const char* message);
ManagedObject* ZentuExceptionNewTarget(const char* message);
ManagedObject* ZentuExceptionNewExecutionEngine(const char* message);
ManagedObject* ZentuExceptionNewMaximumGenericDepth();

// "Unable to cast object of type 'A' to type 'B'." with bare class names; empty when either is null.
std::string ZentuExceptionFormatInvalidCastMessage(const ManagedClass* source, const ManagedClass* target);
// The message of an unsupported internal call: "<file>(<line>) : Unsupported internal call for
// ZENTU:<class>::<method> - \"<reason>\"", raised as NotSupportedException. Unquoted, the reason
// stands without the double quotes.
std::string ZentuExceptionFormatUnsupportedInternalCall(const char* file, int line, const char* className,
                                                        const char* methodName, const char* reason,
                                                        bool quoted = true);
[[noreturn]] void ZentuRaiseUnsupportedInternalCall(const char* file, int line, const char* className,
                                                    const char* methodName, const char* reason, bool quoted = true);

// The class name of an exception; empty for null.
const char* ZentuExceptionGetClassName(ManagedObject* exception);
// ArgumentException's parameter name: the first field it adds to System.Exception.
ManagedString* ZentuExceptionGetParamName(ManagedObject* argumentException);

} // namespace zentu::vm
