// System.IO.Stream (the shared members) and MemoryStream: a byte array used from `initialIndex`, its first
// `length` bytes the content; an expandable stream grows the array by doubling.
#include <cstring>

#include "mscorlib.IO.gen.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Exception.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using Memory = System_IO_MemoryStream_t;

namespace zentu::corlib
{

void RaiseNotSupported(const char* message) { vm::ZentuRaiseException(vm::ZentuExceptionNewNotSupported(message)); }

void RaiseStreamClosed()
{
    vm::ZentuRaiseException(vm::ZentuExceptionFromNameMessage(nullptr, "System", "ObjectDisposedException",
                                                              "Cannot access a closed Stream."));
}

void RaiseIo(const char* namespaze, const char* name, const char* message)
{
    vm::ZentuRaiseException(vm::ZentuExceptionFromNameMessage(nullptr, namespaze, name, message));
}

int64_t SeekOriginBase(int32_t origin, int64_t position, int64_t length)
{
    switch (origin)
    {
    case 0:
        return 0;
    case 1:
        return position;
    case 2:
        return length;
    default:
        vm::ZentuRaiseException(vm::ZentuExceptionNewArgument("origin", "Invalid seek origin."));
    }
}

void CheckBufferRange(ManagedArray* buffer, int32_t offset, int32_t count)
{
    if (buffer == nullptr)
        vm::ZentuRaiseException(vm::ZentuExceptionNewArgumentNull("buffer"));
    if (offset < 0)
        vm::ZentuRaiseException(vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException",
                                                                  "Non-negative number required."));
    if (count < 0)
        vm::ZentuRaiseException(vm::ZentuExceptionFromNameMessage(nullptr, "System", "ArgumentOutOfRangeException",
                                                                  "Non-negative number required."));
    if (static_cast<uint64_t>(offset) + static_cast<uint64_t>(count) > buffer->length)
        vm::ZentuRaiseException(
            vm::ZentuExceptionNewArgument(nullptr, "Offset and length were out of bounds for the array or count is "
                                                   "greater than the number of elements from index to the end of the "
                                                   "source collection."));
}

ManagedArray* NewByteArray(int32_t length)
{
    return vm::ZentuArrayNewFromElementClass(vm::ZentuTypeFromIndex(gen::kType_System_Byte), length);
}

} // namespace zentu::corlib

using namespace zentu::corlib;

void System_IO_Stream_ctor(System_IO_Stream_t*, const ZentuMethod*) {}

int32_t System_IO_Stream_ReadByte(System_IO_Stream_t* self, const ZentuMethod*)
{
    ManagedArray* one = NewByteArray(1);
    if (CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(self, one, 0, 1) == 0)
        return -1;
    return Bytes(one)[0];
}

void System_IO_Stream_WriteByte_Byte(System_IO_Stream_t* self, uint8_t value_, const ZentuMethod*)
{
    ManagedArray* one = NewByteArray(1);
    Bytes(one)[0] = value_;
    CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(self, one, 0, 1);
}

void System_IO_Stream_Close(System_IO_Stream_t* self, const ZentuMethod*)
{
    CallVirtual_System_IO_Stream_Dispose_Boolean(self, true);
}

void System_IO_Stream_Dispose(System_IO_Stream_t* self, const ZentuMethod*)
{
    CallVirtual_System_IO_Stream_Close(self);
}

void System_IO_Stream_Dispose_Boolean(System_IO_Stream_t*, bool, const ZentuMethod*) {}

void System_IO_Stream_CopyTo_System_IO_Stream(System_IO_Stream_t* self, System_IO_Stream_t* destination_,
                                              const ZentuMethod*)
{
    if (destination_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("destination"));
    ManagedArray* buffer = NewByteArray(81920);
    int32_t n;
    while ((n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(self, buffer, 0, 81920)) > 0)
        CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(destination_, buffer, 0, n);
}

namespace
{

void CheckOpen(Memory* self)
{
    if (self->streamClosed)
        RaiseStreamClosed();
}

// Room for `needed` bytes in all; a fixed stream cannot grow.
void EnsureCapacity(Memory* self, int64_t needed)
{
    if (needed <= self->capacity)
        return;
    if (!self->expandable)
        RaiseNotSupported("Memory stream is not expandable.");
    if (needed > 0x7fffffc7)
        RaiseIo("System.IO", "IOException", "Stream was too long.");
    int64_t capacity = self->capacity < 256 ? 256 : self->capacity;
    while (capacity < needed)
        capacity *= 2;
    if (capacity > 0x7fffffc7)
        capacity = 0x7fffffc7;
    ManagedArray* grown = NewByteArray(static_cast<int32_t>(capacity));
    if (self->length > 0)
        std::memcpy(Bytes(grown), Bytes(self->internalBuffer), static_cast<size_t>(self->length));
    self->internalBuffer = grown;
    self->capacity = static_cast<int32_t>(capacity);
}

void InitExpandable(Memory* self, int32_t capacity)
{
    if (capacity < 0)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Capacity cannot be negative."));
    self->internalBuffer = NewByteArray(capacity);
    self->capacity = capacity;
    self->expandable = true;
    self->canWrite = true;
}

} // namespace

void System_IO_MemoryStream_ctor(Memory* self, const ZentuMethod*) { InitExpandable(self, 0); }
void System_IO_MemoryStream_ctor_Int32(Memory* self, int32_t capacity_, const ZentuMethod*)
{
    InitExpandable(self, capacity_);
}

void System_IO_MemoryStream_ctor_ByteArray_Boolean(Memory* self, ManagedArray* buffer_, bool writable_,
                                                   const ZentuMethod*)
{
    if (buffer_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("buffer"));
    self->internalBuffer = buffer_;
    self->capacity = static_cast<int32_t>(buffer_->length);
    self->length = self->capacity;
    self->canWrite = writable_;
    self->expandable = false;
}

void System_IO_MemoryStream_ctor_ByteArray(Memory* self, ManagedArray* buffer_, const ZentuMethod* method)
{
    System_IO_MemoryStream_ctor_ByteArray_Boolean(self, buffer_, true, method);
}

bool System_IO_MemoryStream_get_CanRead(Memory* self, const ZentuMethod*) { return !self->streamClosed; }
bool System_IO_MemoryStream_get_CanSeek(Memory* self, const ZentuMethod*) { return !self->streamClosed; }
bool System_IO_MemoryStream_get_CanWrite(Memory* self, const ZentuMethod*)
{
    return !self->streamClosed && self->canWrite;
}

int64_t System_IO_MemoryStream_get_Length(Memory* self, const ZentuMethod*)
{
    CheckOpen(self);
    return self->length;
}

int64_t System_IO_MemoryStream_get_Position(Memory* self, const ZentuMethod*)
{
    CheckOpen(self);
    return self->position;
}

void System_IO_MemoryStream_set_Position_Int64(Memory* self, int64_t value_, const ZentuMethod*)
{
    CheckOpen(self);
    if (value_ < 0 || value_ > 0x7fffffff)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "Position must be non-negative and within Int32."));
    self->position = static_cast<int32_t>(value_);
}

int32_t System_IO_MemoryStream_get_Capacity(Memory* self, const ZentuMethod*)
{
    CheckOpen(self);
    return self->capacity;
}

void System_IO_MemoryStream_set_Capacity_Int32(Memory* self, int32_t value_, const ZentuMethod*)
{
    CheckOpen(self);
    if (value_ < self->length)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException", "capacity was less than the current size."));
    if (!self->expandable)
    {
        if (value_ != self->capacity)
            RaiseNotSupported("Memory stream is not expandable.");
        return;
    }
    ManagedArray* resized = NewByteArray(value_);
    if (self->length > 0)
        std::memcpy(Bytes(resized), Bytes(self->internalBuffer), static_cast<size_t>(self->length));
    self->internalBuffer = resized;
    self->capacity = value_;
}

int32_t System_IO_MemoryStream_Read_ByteArray_Int32_Int32(Memory* self, ManagedArray* buffer_, int32_t offset_,
                                                          int32_t count_, const ZentuMethod*)
{
    CheckBufferRange(buffer_, offset_, count_);
    CheckOpen(self);
    if (self->position >= self->length || count_ == 0)
        return 0;
    int32_t n = self->length - self->position < count_ ? self->length - self->position : count_;
    std::memmove(Bytes(buffer_) + offset_, Bytes(self->internalBuffer) + self->position, static_cast<size_t>(n));
    self->position += n;
    return n;
}

void System_IO_MemoryStream_Write_ByteArray_Int32_Int32(Memory* self, ManagedArray* buffer_, int32_t offset_,
                                                        int32_t count_, const ZentuMethod*)
{
    CheckBufferRange(buffer_, offset_, count_);
    CheckOpen(self);
    if (!self->canWrite)
        RaiseNotSupported("Stream does not support writing.");
    int64_t end = static_cast<int64_t>(self->position) + count_;
    EnsureCapacity(self, end);
    uint8_t* bytes = Bytes(self->internalBuffer);
    // Writing past the end after a seek leaves zeros between.
    if (self->position > self->length)
        std::memset(bytes + self->length, 0, static_cast<size_t>(self->position - self->length));
    std::memmove(bytes + self->position, Bytes(buffer_) + offset_, static_cast<size_t>(count_));
    self->position = static_cast<int32_t>(end);
    if (self->position > self->length)
        self->length = self->position;
}

int64_t System_IO_MemoryStream_Seek_Int64_System_IO_SeekOrigin(Memory* self, int64_t offset_, int32_t origin_,
                                                               const ZentuMethod*)
{
    CheckOpen(self);
    int64_t target = SeekOriginBase(origin_, self->position, self->length) + offset_;
    if (target < 0)
        RaiseIo("System.IO", "IOException",
                "An attempt was made to move the position before the beginning of the stream.");
    if (target > 0x7fffffff)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException",
            "Stream length must be non-negative and less than 2^31 - 1 - origin."));
    self->position = static_cast<int32_t>(target);
    return target;
}

void System_IO_MemoryStream_SetLength_Int64(Memory* self, int64_t value_, const ZentuMethod*)
{
    CheckOpen(self);
    if (!self->canWrite)
        RaiseNotSupported("Stream does not support writing.");
    if (value_ < 0 || value_ > 0x7fffffc7)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ArgumentOutOfRangeException",
            "Stream length must be non-negative and less than 2^31 - 1 - origin."));
    EnsureCapacity(self, value_);
    int32_t length = static_cast<int32_t>(value_);
    if (length > self->length)
        std::memset(Bytes(self->internalBuffer) + self->length, 0, static_cast<size_t>(length - self->length));
    self->length = length;
    if (self->position > length)
        self->position = length;
}

void System_IO_MemoryStream_Flush(Memory*, const ZentuMethod*) {}

int32_t System_IO_MemoryStream_ReadByte(Memory* self, const ZentuMethod*)
{
    CheckOpen(self);
    if (self->position >= self->length)
        return -1;
    return Bytes(self->internalBuffer)[self->position++];
}

void System_IO_MemoryStream_WriteByte_Byte(Memory* self, uint8_t value_, const ZentuMethod* method)
{
    ManagedArray* one = NewByteArray(1);
    Bytes(one)[0] = value_;
    System_IO_MemoryStream_Write_ByteArray_Int32_Int32(self, one, 0, 1, method);
}

void System_IO_MemoryStream_Dispose_Boolean(Memory* self, bool, const ZentuMethod*)
{
    self->streamClosed = true;
    self->expandable = false;
}

ManagedArray* System_IO_MemoryStream_ToArray(Memory* self, const ZentuMethod*)
{
    ManagedArray* copy = NewByteArray(self->length);
    if (self->length > 0)
        std::memcpy(Bytes(copy), Bytes(self->internalBuffer), static_cast<size_t>(self->length));
    return copy;
}
