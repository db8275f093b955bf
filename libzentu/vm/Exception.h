// Managed exceptions as native exceptions: the wrapper that carries one across native frames, the raise
// and the factories of the core library's exceptions.
#pragma once

#include <cstdint>

namespace zentu::vm {

struct ManagedObject;
struct ZentuImage;

// Holds a normal GC handle to the exception while it is in flight: the C++ exception storage is not
// scanned by the collector, so the object would otherwise be reachable from nowhere.
class ZentuExceptionWrapper {
public:
    explicit ZentuExceptionWrapper(ManagedObject* exception);
    ZentuExceptionWrapper(const ZentuExceptionWrapper& other);
    ZentuExceptionWrapper& operator=(const ZentuExceptionWrapper& other);
    ~ZentuExceptionWrapper();

    ManagedObject* ex;

private:
    uint32_t m_Handle;
};

[[noreturn]] void ZentuRaiseException(ManagedObject* exception);
[[noreturn]] void ZentuRaiseOutOfMemory();
// Null image: the core library.
ManagedObject* ZentuExceptionFromNameMessage(const ZentuImage* image, const char* namespaze, const char* name, const char* message);
ManagedObject* ZentuExceptionNewArgumentNull(const char* parameterName);
ManagedObject* ZentuExceptionNewOverflow(const char* message);
ManagedObject* ZentuExceptionNewThreadInterrupted();

// The class name of an exception; empty for null.
const char* ZentuExceptionGetClassName(ManagedObject* exception);

} // namespace zentu::vm
