// RuntimeHelpers, GCHandle, Marshal and RemotingServices over the natives of the compiler services,
// the interop services and remoting. The range checks live here: the natives copy what they are told.
#include "mscorlib.Types.gen.h"
#include "scripts/corlib/Raising.h"
#include "libzentu/icalls/mscorlib/System.Runtime.CompilerServices/RuntimeHelpers.h"
#include "libzentu/icalls/mscorlib/System.Runtime.InteropServices/InteropServices.h"
#include "libzentu/icalls/mscorlib/System.Runtime.Remoting/Remoting.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/Object.h"

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
namespace interop = zentu::icalls::mscorlib::InteropServices;

using corlib::Raise;
using corlib::RaiseArgumentNull;
using corlib::RaiseOutOfRange;

namespace
{

constexpr const char* kNotInitialized = "Handle is not initialized.";

// A handle value of 0 marks a GCHandle that was not allocated or has been freed. Free, get_Target
// and set_Target go through this check before the number reaches the native handle functions.
void CheckHandle(const System_Runtime_InteropServices_GCHandle_t* self)
{
    if (zentu::gen::NotNull(self)->handle == 0)
        Raise(zentu::vm::ZentuExceptionNewInvalidOperation(kNotInitialized));
}

// Both Alloc overloads end here. Passing 0 as the existing handle asks the native for a new one of
// the given type, while set_Target passes a real handle to the same function.
System_Runtime_InteropServices_GCHandle_t Allocate(ManagedObject* value, int32_t type)
{
    // The types are numbered in the order of the message: 0 Weak, 1 WeakTrackResurrection, 2
    // Normal, 3 Pinned. The type arrives as a plain int32_t, so a value outside the enumeration is
    // possible and is refused before the native sees it.
    if (type < 0 || type > 3)
        RaiseOutOfRange("type", "The GC handle type must be Weak, WeakTrackResurrection, Normal or Pinned.");
    return {static_cast<int32_t>(interop::GCHandle::GetTargetHandle(value, 0, type))};
}

// The array's range [startIndex, startIndex + length), checked without overflowing.
void CheckRange(ManagedArray* array, const char* arrayName, intptr_t address, const char* addressName,
                int32_t startIndex, int32_t length)
{
    // The null checks name whichever parameter holds the array or the address, since the two Copy
    // directions swap those roles.
    if (!array)
        RaiseArgumentNull(arrayName);
    // A null address is refused even when length is 0.
    if (!address)
        RaiseArgumentNull(addressName);
    if (startIndex < 0)
        RaiseOutOfRange("startIndex", "Non-negative number required.");
    if (length < 0)
        RaiseOutOfRange("length", "Non-negative number required.");
    // The sum is formed in 64 bits: startIndex 2147483647 with length 1 gives 2147483648 and is
    // rejected, where a 32-bit sum would overflow. Signs were checked above, so the sum cannot be
    // negative. An empty range at startIndex equal to the array length passes.
    if (static_cast<int64_t>(startIndex) + length > static_cast<int64_t>(zentu::vm::ZentuArrayGetLength(array)))
        RaiseOutOfRange("length", "Requested range extends past the end of the array.");
}

} // namespace

int32_t System_Runtime_CompilerServices_RuntimeHelpers_get_OffsetToStringData(const ZentuMethod*)
{
    return zentu::icalls::mscorlib::CompilerServices::RuntimeHelpers::OffsetToStringData();
}

void System_Runtime_CompilerServices_RuntimeHelpers_InitializeArray_System_Array_System_RuntimeFieldHandle(
    System_Array_t* array_, System_RuntimeFieldHandle_t fldHandle_, const ZentuMethod*)
{
    // The handle's value is itself the pointer to the runtime's field record, so it is only
    // reinterpreted. The field supplies the initial data for the array.
    zentu::icalls::mscorlib::CompilerServices::RuntimeHelpers::InitializeArray(
        reinterpret_cast<ManagedArray*>(array_), reinterpret_cast<const zentu::vm::ZentuField*>(fldHandle_.value));
}

System_Runtime_InteropServices_GCHandle_t System_Runtime_InteropServices_GCHandle_Alloc_Object(ManagedObject* value_,
                                                                                               const ZentuMethod*)
{
    // Type 2 is Normal, the default when the caller names no type: a strong handle that keeps the
    // object alive without pinning it.
    return Allocate(value_, 2);
}

System_Runtime_InteropServices_GCHandle_t
System_Runtime_InteropServices_GCHandle_Alloc_Object_System_Runtime_InteropServices_GCHandleType(ManagedObject* value_,
                                                                                                 int32_t type_,
                                                                                                 const ZentuMethod*)
{
    return Allocate(value_, type_);
}

// Frees the native handle and then zeroes the field, so a second Free on the same struct raises
// instead of freeing the number again. GCHandle is a value type: other copies of the struct keep
// the old number and are not reset by this.
void System_Runtime_InteropServices_GCHandle_Free(System_Runtime_InteropServices_GCHandle_t* self, const ZentuMethod*)
{
    CheckHandle(self);
    interop::GCHandle::FreeHandle(static_cast<uint32_t>(self->handle));
    self->handle = 0;
}

ManagedObject* System_Runtime_InteropServices_GCHandle_get_Target(System_Runtime_InteropServices_GCHandle_t* self,
                                                                  const ZentuMethod*)
{
    CheckHandle(self);
    return interop::GCHandle::GetTarget(static_cast<uint32_t>(self->handle));
}

void System_Runtime_InteropServices_GCHandle_set_Target_Object(System_Runtime_InteropServices_GCHandle_t* self,
                                                               ManagedObject* value_, const ZentuMethod*)
{
    CheckHandle(self);
    // With an existing handle the native retargets it instead of making a new one. The type -1
    // stands in for a handle type, so the handle keeps the one it was allocated with.
    interop::GCHandle::GetTargetHandle(value_, static_cast<uint32_t>(self->handle), -1);
}

// Answers false for an unallocated handle, where the other members raise, so it can be called to
// test a handle before using it.
bool System_Runtime_InteropServices_GCHandle_get_IsAllocated(System_Runtime_InteropServices_GCHandle_t* self,
                                                             const ZentuMethod*)
{
    return zentu::gen::NotNull(self)->handle != 0;
}

void System_Runtime_InteropServices_Marshal_Copy_IntPtr_ByteArray_Int32_Int32(intptr_t source_,
                                                                              ManagedArray* destination_,
                                                                              int32_t startIndex_, int32_t length_,
                                                                              const ZentuMethod*)
{
    // Only the managed side has a length to check against. The caller must guarantee that the
    // unmanaged block at source_ holds at least length_ bytes.
    CheckRange(destination_, "destination", source_, "source", startIndex_, length_);
    interop::Marshal::CopyFromUnmanaged(reinterpret_cast<const void*>(source_), startIndex_, destination_, length_);
}

void System_Runtime_InteropServices_Marshal_Copy_ByteArray_Int32_IntPtr_Int32(ManagedArray* source_,
                                                                              int32_t startIndex_,
                                                                              intptr_t destination_, int32_t length_,
                                                                              const ZentuMethod*)
{
    // The same check with the roles turned round: startIndex_ now applies to the source array, and
    // destination_ must point to room for length_ bytes.
    CheckRange(source_, "source", destination_, "destination", startIndex_, length_);
    interop::Marshal::CopyToUnmanaged(source_, startIndex_, reinterpret_cast<void*>(destination_), length_);
}

uint8_t System_Runtime_InteropServices_Marshal_ReadByte_IntPtr_Int32(intptr_t ptr_, int32_t ofs_, const ZentuMethod*)
{
    return interop::Marshal::ReadByte(reinterpret_cast<const void*>(ptr_), ofs_);
}

void System_Runtime_InteropServices_Marshal_WriteByte_IntPtr_Int32_Byte(intptr_t ptr_, int32_t ofs_, uint8_t val_,
                                                                        const ZentuMethod*)
{
    interop::Marshal::WriteByte(reinterpret_cast<void*>(ptr_), ofs_, val_);
}

int32_t System_Runtime_InteropServices_Marshal_GetLastWin32Error(const ZentuMethod*)
{
    return interop::Marshal::GetLastWin32Error();
}

// Takes the question to the remoting native and raises nothing itself.
bool System_Runtime_Remoting_RemotingServices_IsTransparentProxy_Object(ManagedObject* proxy_, const ZentuMethod*)
{
    return zentu::icalls::mscorlib::Remoting::RemotingServices::IsTransparentProxy(proxy_);
}
