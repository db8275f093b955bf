// Stand-in for managed exceptions: the wrapper (with its GC handle), the raise without a stack trace,
// and factories that allocate the named class and store the texts without running a constructor.
#include <cstring>

#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"

namespace zentu::vm {
namespace {

// System.Exception's trace, inner exception and message, then ArgumentException's parameter name.
constexpr size_t kExceptionMessageOffset = 32;
// Follows from ZentuException with 8-byte pointers: two header words (0 to 15), trace at 16, inner
// exception at 24, message at 32, so the first field of a derived class starts at 40.
constexpr size_t kArgumentParamNameOffset = 40;

// Stores one text, in the field that textOffset selects; the other fields stay as ZentuObjectNew
// left them. Returns null when the class is not found.
ManagedObject* NewException(const char* namespaze, const char* name, const char* message, size_t textOffset = kExceptionMessageOffset)
{
    ManagedClass* klass = ZentuClassFromName(nullptr, namespaze, name);
    if (!klass)
        return nullptr;
    ManagedObject* exception = ZentuObjectNew(klass);
    // The slot must lie inside the object: a message needs an instance size of at least 40, a
    // parameter name at least 48. In a smaller class the text is dropped and the object still
    // returned.
    if (message && klass->instanceSize >= textOffset + sizeof(void*))
        *reinterpret_cast<ManagedString**>(reinterpret_cast<uint8_t*>(exception) + textOffset) = ZentuStringNewFromCString(message);
    return exception;
}

} // namespace

ZentuExceptionWrapper::ZentuExceptionWrapper(ManagedObject* exception)
    : ex(exception), m_Handle(exception ? ZentuGcHandleNew(exception, false) : 0)
{
}

// Takes a second handle, since both wrappers free theirs on destruction.
ZentuExceptionWrapper::ZentuExceptionWrapper(const ZentuExceptionWrapper& other)
    : ex(other.ex), m_Handle(other.ex ? ZentuGcHandleNew(other.ex, false) : 0)
{
}

ZentuExceptionWrapper& ZentuExceptionWrapper::operator=(const ZentuExceptionWrapper& other)
{
    // Keeps self-assignment from freeing the handle that holds the object.
    if (this != &other) {
        ZentuGcHandleFree(m_Handle);
        ex = other.ex;
        m_Handle = ex ? ZentuGcHandleNew(ex, false) : 0;
    }
    return *this;
}

ZentuExceptionWrapper::~ZentuExceptionWrapper() { ZentuGcHandleFree(m_Handle); }

// A null exception is thrown as a wrapper with null ex and handle 0, so catch sites must be ready
// for it.
void ZentuRaiseException(ManagedObject* exception) { throw ZentuExceptionWrapper(exception); }

void ZentuRaiseOutOfMemory() { ZentuRaiseException(NewException("System", "OutOfMemoryException", nullptr)); }

ManagedObject* ZentuExceptionFromNameMessage(const ZentuImage* image, const char* namespaze, const char* name, const char* message)
{
    // Hands the caller's image on unchanged, null included, where NewException passes null for the
    // image.
    ManagedClass* klass = ZentuClassFromName(image, namespaze, name);
    if (!klass)
        return nullptr;
    ManagedObject* exception = ZentuObjectNew(klass);
    if (message && klass->instanceSize >= kExceptionMessageOffset + sizeof(void*))
        *reinterpret_cast<ManagedString**>(reinterpret_cast<uint8_t*>(exception) + kExceptionMessageOffset) = ZentuStringNewFromCString(message);
    return exception;
}

// The text given is the parameter name, so it goes to offset 40 and the message field is not
// written.
ManagedObject* ZentuExceptionNewArgumentNull(const char* parameterName)
{
    return NewException("System", "ArgumentNullException", parameterName, kArgumentParamNameOffset);
}

ManagedObject* ZentuExceptionNewOverflow(const char* message) { return NewException("System", "OverflowException", message); }

ManagedObject* ZentuExceptionNewThreadInterrupted() { return NewException("System.Threading", "ThreadInterruptedException", nullptr); }

const char* ZentuExceptionGetClassName(ManagedObject* exception) { return exception ? exception->klass->name : ""; }

} // namespace zentu::vm
