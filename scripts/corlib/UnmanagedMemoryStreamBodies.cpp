// System.IO.UnmanagedMemoryStream: reads a block of memory the stream does not own (a mapped resource
// file) from `position`; `length` bytes are readable, and nothing is written.
#include <cstring>

#include "mscorlib.Types.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/Raising.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Unmanaged = System_IO_UnmanagedMemoryStream_t;
using namespace zentu::corlib;

namespace
{

// Gate for the members that need an open stream: a null self is caught first, then a closed one.
// It hands self back so that a getter can check and read in one expression.
Unmanaged* Open(Unmanaged* self)
{
    zentu::gen::NotNull(self);
    if (self->closed)
        RaiseStreamClosed();
    return self;
}

// Bytes left from the position; none once it is at or past the end.
int64_t Remaining(const Unmanaged* self) { return self->position < self->length ? self->length - self->position : 0; }

} // namespace

// The block is used in place, not copied, so it must stay mapped for as long as the stream is
// read. A length of 0 is accepted, but a null pointer is refused even then.
void System_IO_UnmanagedMemoryStream_ctor_BytePtr_Int64(Unmanaged* self, uint8_t* pointer_, int64_t length_,
                                                        const ZentuMethod*)
{
    if (!pointer_)
        corlib::RaiseArgumentNull("pointer");
    if (length_ < 0)
        corlib::RaiseOutOfRange("length", "Non-negative number required.");
    self->pointer = pointer_;
    self->length = length_;
    self->position = 0;
}
// Uses the null check alone instead of Open, because a closed stream must answer false here and
// not raise.
bool System_IO_UnmanagedMemoryStream_get_CanRead(Unmanaged* self, const ZentuMethod*)
{
    return !zentu::gen::NotNull(self)->closed;
}
bool System_IO_UnmanagedMemoryStream_get_CanSeek(Unmanaged* self, const ZentuMethod*)
{
    return !zentu::gen::NotNull(self)->closed;
}
bool System_IO_UnmanagedMemoryStream_get_CanWrite(Unmanaged*, const ZentuMethod*) { return false; }
int64_t System_IO_UnmanagedMemoryStream_get_Length(Unmanaged* self, const ZentuMethod*) { return Open(self)->length; }
int64_t System_IO_UnmanagedMemoryStream_get_Position(Unmanaged* self, const ZentuMethod*)
{
    return Open(self)->position;
}
void System_IO_UnmanagedMemoryStream_set_Position_Int64(Unmanaged* self, int64_t value_, const ZentuMethod*)
{
    Open(self);
    // Only negative values are refused. A position past the end is kept: with length 10 and
    // position 15, Remaining gives 0, so Read returns 0 and ReadByte returns -1.
    if (value_ < 0)
        corlib::RaiseOutOfRange("value", "Non-negative number required.");
    self->position = value_;
}
int32_t System_IO_UnmanagedMemoryStream_Read_ByteArray_Int32_Int32(Unmanaged* self, ManagedArray* buffer_,
                                                                   int32_t offset_, int32_t count_, const ZentuMethod*)
{
    Open(self);
    CheckBufferRange(buffer_, offset_, count_);
    // With length 10, position 7 and count 8, n is 3 and the position ends at 10; the next Read
    // returns 0. As n never exceeds count_, narrowing it to int32_t below loses nothing.
    const int64_t n = count_ < Remaining(self) ? count_ : Remaining(self);
    // The position may lie beyond the block, so no source address is formed when there is nothing
    // to copy.
    if (n > 0)
        std::memcpy(Bytes(buffer_) + offset_, self->pointer + self->position, static_cast<size_t>(n));
    self->position += n;
    return static_cast<int32_t>(n);
}
int32_t System_IO_UnmanagedMemoryStream_ReadByte(Unmanaged* self, const ZentuMethod*)
{
    Open(self);
    if (Remaining(self) == 0)
        return -1;
    // The byte is unsigned and widens to 0..255, so -1 can only mean the end.
    return self->pointer[self->position++];
}
void System_IO_UnmanagedMemoryStream_Write_ByteArray_Int32_Int32(Unmanaged* self, ManagedArray*, int32_t, int32_t,
                                                                 const ZentuMethod*)
{
    // Checked first, so a closed stream reports that it is closed and not that writing is
    // unsupported.
    Open(self);
    RaiseNotSupported("Stream does not support writing.");
}
void System_IO_UnmanagedMemoryStream_SetLength_Int64(Unmanaged* self, int64_t, const ZentuMethod*)
{
    Open(self);
    RaiseNotSupported("Stream does not support writing.");
}
int64_t System_IO_UnmanagedMemoryStream_Seek_Int64_System_IO_SeekOrigin(Unmanaged* self, int64_t offset_,
                                                                        int32_t origin_, const ZentuMethod*)
{
    Open(self);
    const int64_t base = SeekOriginBase(origin_, self->position, self->length);
    // base is never negative, so base + offset_ can only leave the range upwards.
    if (offset_ > 0 && base > INT64_MAX - offset_)
        corlib::RaiseOutOfRange("offset", "Specified argument was out of the range of valid values.");
    // From position 4, an offset of -6 gives -2 and raises. The position is assigned only after
    // both checks, so a failed seek leaves it where it was; a target past the end is accepted, as
    // in set_Position.
    if (base + offset_ < 0)
        RaiseIo("System.IO", "IOException",
                "An attempt was made to move the position before the beginning of the stream.");
    self->position = base + offset_;
    return self->position;
}
// There is nothing buffered to write out, but a closed stream still raises.
void System_IO_UnmanagedMemoryStream_Flush(Unmanaged* self, const ZentuMethod*) { Open(self); }
// Only marks the stream closed and leaves the block to its owner. It does not go through Open, so
// a repeated call does not raise.
void System_IO_UnmanagedMemoryStream_Dispose_Boolean(Unmanaged* self, bool, const ZentuMethod*) { self->closed = true; }
