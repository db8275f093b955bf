// Unmanaged memory for the class library's Marshal.
#include <cstring>

#include "libzentu/icalls/mscorlib/System.Runtime.InteropServices/InteropServices.h"
#include "libzentu/icalls/mscorlib/Support.h"
#include "libzentu/vm/Thread.h"

namespace zentu::icalls::mscorlib::InteropServices
{
namespace
{

// A byte range inside an array's element storage. It borrows the array's memory, so it is only
// good while that array is alive.
struct Span
{
    void* start;
    size_t bytes;
};

// Turns an element range into bytes: with 4-byte elements, startIndex 2 and count 3 give a start 8
// bytes into the elements and a length of 12. A negative count would become a huge size_t, so it
// has to be ruled out before the call.
Span ElementSpan(vm::ManagedArray* array, int32_t startIndex, int32_t count)
{
    const auto size = static_cast<uint32_t>(vm::ZentuClassGetArrayElementSize(array->object.klass));
    return {vm::ZentuArrayGetElementAddress(array, size, startIndex),
            static_cast<size_t>(count) * static_cast<size_t>(size)};
}

} // namespace

void Marshal::CopyFromUnmanaged(const void* source, int32_t startIndex, vm::ManagedArray* destination, int32_t count)
{
    const Span span = ElementSpan(destination, startIndex, count);
    // An empty range skips memcpy, whose pointers must be valid even for zero bytes.
    if (span.bytes)
        std::memcpy(span.start, source, span.bytes);
}

void Marshal::CopyToUnmanaged(vm::ManagedArray* source, int32_t startIndex, void* destination, int32_t count)
{
    const Span span = ElementSpan(source, startIndex, count);
    if (span.bytes)
        std::memcpy(destination, span.start, span.bytes);
}

// The offset counts bytes and is signed, so it may reach back before the address.
uint8_t Marshal::ReadByte(const void* address, int32_t offset) { return static_cast<const uint8_t*>(address)[offset]; }

void Marshal::WriteByte(void* address, int32_t offset, uint8_t value)
{
    static_cast<uint8_t*>(address)[offset] = value;
}

int32_t Marshal::GetLastWin32Error() { return static_cast<int32_t>(vm::ZentuLastErrorGet()); }

} // namespace zentu::icalls::mscorlib::InteropServices
