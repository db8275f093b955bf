// System.IO.Compression.DeflateStream and GZipStream over the native zlib stream functions. The native
// callback finds the managed stream through a GC handle and moves bytes through `transfer`; what the inner
// stream raises is kept in `pending` and raised again once the native call has returned.
#include <cstring>
#include <zlib.h>

#include "mscorlib.IO.gen.h"
#include "libzentu/icalls/mscorlib/System.IO.Compression/DeflateStream.h"
#include "libzentu/vm/Exception.h"
#include "libzentu/vm/GarbageCollector.h"
#include "scripts/corlib/StreamSupport.h"

using zentu::vm::ManagedArray;
using zentu::vm::ZentuMethod;
using namespace zentu::corlib;
using Deflate = System_IO_Compression_DeflateStream_t;

namespace
{

// Compresses or decompresses by handing the caller's buffers to a native zlib stream, which in
// turn fetches or delivers compressed bytes through Callback. The constructor ties the two sides
// together with a GC handle, and Dispose undoes that in reverse. Read, Write and Flush check the
// state, make the native call and then pass its result to Check. An exception from the inner
// stream can't travel through the native code, so Callback stores it in pending and Check raises
// it afterwards. Mode 0 reads from the inner stream and mode 1 writes to it.
constexpr int32_t kTransferSize = 4096;

// The pointer carries a 32-bit GC handle number, not an address, so it is narrowed back to that
// number and must never be dereferenced itself.
Deflate* FromHandle(void* handle)
{
    return reinterpret_cast<Deflate*>(
        zentu::vm::ZentuGcHandleGetTarget(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle))));
}

// Returns the number of bytes moved, or -1 on failure. bytes is filled in mode 0 and drained in
// mode 1.
int32_t Callback(uint8_t* bytes, int32_t length, void* handle)
{
    Deflate* self = FromHandle(handle);
    // Once an exception is pending, further callbacks in the same native call fail at once, so the
    // first exception isn't overwritten and the inner stream isn't used again.
    if (self == nullptr || self->pending != nullptr)
        return -1;
    try
    {
        // The inner stream takes managed arrays while zlib works on raw memory, so bytes pass
        // through this array. It is made on first use and then kept. Creating it inside the try
        // means a managed exception from the allocation is stored as well.
        if (self->transfer == nullptr)
            self->transfer = NewByteArray(kTransferSize);
        int32_t total = 0;
        while (total < length)
        {
            // Limits each step to the size of the transfer array. A write of 10000 bytes goes out
            // as 4096, 4096 and 1808.
            int32_t piece = length - total < kTransferSize ? length - total : kTransferSize;
            if (self->mode == 0)
            {
                int32_t n = CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(self->base_stream, self->transfer,
                                                                                    0, piece);
                // A stream answering more than it was asked for is cut to the request.
                if (n <= 0)
                    break;
                if (n > piece)
                    n = piece;
                std::memcpy(bytes + total, Bytes(self->transfer), static_cast<size_t>(n));
                total += n;
                // One read at a time: the native side asks again when it needs more.
                break;
            }
            std::memcpy(Bytes(self->transfer), bytes + total, static_cast<size_t>(piece));
            CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(self->base_stream, self->transfer, 0, piece);
            total += piece;
        }
        return total;
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        // Letting the exception unwind from here would cross native frames that know nothing of
        // it. -1 makes the native call end, and Check then raises what was stored.
        self->pending = reinterpret_cast<System_Exception_t*>(wrapper.ex);
        return -1;
    }
}

zentu::icalls::ZentuZStream* Native(Deflate* self)
{
    return reinterpret_cast<zentu::icalls::ZentuZStream*>(self->z_stream);
}

// Raises what a callback kept, or the error a negative result stands for.
void Check(Deflate* self, int32_t result)
{
    // Looked at before the result, because the inner stream's own exception says more than the
    // generic failure code that comes with it.
    if (self->pending != nullptr)
    {
        auto* pending = reinterpret_cast<zentu::vm::ManagedObject*>(self->pending);
        // Cleared before raising, as the raise doesn't return. Left set, it would make every later
        // callback fail and be raised again by the next Check.
        self->pending = nullptr;
        zentu::vm::ZentuRaiseException(pending);
    }
    // Non-negative results are successes, such as the byte count from a read.
    if (result >= 0)
        return;
    if (result == Z_DATA_ERROR)
        RaiseIo("System.IO", "InvalidDataException", "Found invalid data while decoding.");
    if (result == zentu::icalls::kZStreamIoFailure)
        RaiseIo("System.IO", "IOException", "The underlying stream failed.");
    RaiseIo("System.IO", "IOException", "The compressed stream is damaged or incomplete.");
}

void CheckOpen(Deflate* self)
{
    if (self->disposed)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionFromNameMessage(
            nullptr, "System", "ObjectDisposedException", "Can not access a closed Stream."));
}

} // namespace

void System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean_Boolean(
    Deflate* self, System_IO_Stream_t* stream_, int32_t mode_, bool leaveOpen_, bool gzip_, const ZentuMethod*)
{
    // Arguments are checked before the handle and native stream exist, so a refused call has
    // nothing to release.
    if (stream_ == nullptr)
        zentu::vm::ZentuRaiseException(zentu::vm::ZentuExceptionNewArgumentNull("stream"));
    if (mode_ != 0 && mode_ != 1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("mode", "Enum value was out of legal range."));
    // The direction needed depends on the mode: decompressing reads from the inner stream,
    // compressing writes to it.
    if (mode_ == 0 && !CallVirtual_System_IO_Stream_get_CanRead(stream_))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("stream", "Stream does not support reading."));
    if (mode_ == 1 && !CallVirtual_System_IO_Stream_get_CanWrite(stream_))
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewArgument("stream", "Stream does not support writing."));
    self->base_stream = stream_;
    self->mode = mode_;
    self->leaveOpen = leaveOpen_;
    // Has to exist before the native stream is created, since its number is passed along as the
    // callback's context. Dispose frees it.
    self->handle = zentu::vm::ZentuGcHandleNew(reinterpret_cast<zentu::vm::ManagedObject*>(self), false);
    zentu::icalls::ZentuZStream* native = zentu::icalls::ZentuZStreamCreate(
        mode_, gzip_, Callback, reinterpret_cast<void*>(static_cast<uintptr_t>(self->handle)));
    if (native == nullptr)
    {
        // The handle is released here because no native stream will use it, and zeroed so that a
        // later Dispose doesn't free it twice.
        zentu::vm::ZentuGcHandleFree(self->handle);
        self->handle = 0;
        RaiseIo("System.IO", "IOException", "The compression stream could not be created.");
    }
    self->z_stream = reinterpret_cast<intptr_t>(native);
}

void System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean(
    Deflate* self, System_IO_Stream_t* stream_, int32_t mode_, bool leaveOpen_, const ZentuMethod* method)
{
    // The shorter constructors forward to the full one. Here gzip_ is false, while the GZipStream
    // constructors pass true; without a leaveOpen_ argument the inner stream is closed on Dispose.
    System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean_Boolean(
        self, stream_, mode_, leaveOpen_, false, method);
}

void System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode(
    Deflate* self, System_IO_Stream_t* stream_, int32_t mode_, const ZentuMethod* method)
{
    System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean_Boolean(
        self, stream_, mode_, false, false, method);
}

void System_IO_Compression_GZipStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode(
    System_IO_Compression_GZipStream_t* self, System_IO_Stream_t* stream_, int32_t mode_, const ZentuMethod* method)
{
    System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean_Boolean(
        self, stream_, mode_, false, true, method);
}

void System_IO_Compression_GZipStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean(
    System_IO_Compression_GZipStream_t* self, System_IO_Stream_t* stream_, int32_t mode_, bool leaveOpen_,
    const ZentuMethod* method)
{
    System_IO_Compression_DeflateStream_ctor_System_IO_Stream_System_IO_Compression_CompressionMode_Boolean_Boolean(
        self, stream_, mode_, leaveOpen_, true, method);
}

System_IO_Stream_t* System_IO_Compression_DeflateStream_get_BaseStream(Deflate* self, const ZentuMethod*)
{
    // Has no open check, and Dispose doesn't clear the field, so the inner stream can still be
    // fetched after closing.
    return self->base_stream;
}

bool System_IO_Compression_DeflateStream_get_CanRead(Deflate* self, const ZentuMethod*)
{
    // Turns false once the stream is disposed, whatever its mode. CanWrite does the same for mode
    // 1.
    return !self->disposed && self->mode == 0;
}
bool System_IO_Compression_DeflateStream_get_CanSeek(Deflate*, const ZentuMethod*) { return false; }
bool System_IO_Compression_DeflateStream_get_CanWrite(Deflate* self, const ZentuMethod*)
{
    return !self->disposed && self->mode == 1;
}

int64_t System_IO_Compression_DeflateStream_get_Length(Deflate*, const ZentuMethod*)
{
    RaiseNotSupported("This operation is not supported.");
}
int64_t System_IO_Compression_DeflateStream_get_Position(Deflate*, const ZentuMethod*)
{
    RaiseNotSupported("This operation is not supported.");
}
void System_IO_Compression_DeflateStream_set_Position_Int64(Deflate*, int64_t, const ZentuMethod*)
{
    RaiseNotSupported("This operation is not supported.");
}
int64_t System_IO_Compression_DeflateStream_Seek_Int64_System_IO_SeekOrigin(Deflate*, int64_t, int32_t,
                                                                            const ZentuMethod*)
{
    RaiseNotSupported("This operation is not supported.");
}
void System_IO_Compression_DeflateStream_SetLength_Int64(Deflate*, int64_t, const ZentuMethod*)
{
    RaiseNotSupported("This operation is not supported.");
}

int32_t System_IO_Compression_DeflateStream_Read_ByteArray_Int32_Int32(Deflate* self, ManagedArray* buffer_,
                                                                       int32_t offset_, int32_t count_,
                                                                       const ZentuMethod*)
{
    CheckOpen(self);
    // The range must be checked before the native call, which gets a bare address and a count and
    // knows nothing of the array's bounds.
    CheckBufferRange(buffer_, offset_, count_);
    if (self->mode != 0)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidOperation("Reading from the compression stream is not supported."));
    int32_t result = zentu::icalls::ZentuZStreamRead(Native(self), Bytes(buffer_) + offset_, count_);
    // Runs before the return so that a negative result becomes an exception and never reaches the
    // caller as a byte count.
    Check(self, result);
    return result;
}

void System_IO_Compression_DeflateStream_Write_ByteArray_Int32_Int32(Deflate* self, ManagedArray* buffer_,
                                                                     int32_t offset_, int32_t count_,
                                                                     const ZentuMethod*)
{
    CheckOpen(self);
    CheckBufferRange(buffer_, offset_, count_);
    if (self->mode != 1)
        zentu::vm::ZentuRaiseException(
            zentu::vm::ZentuExceptionNewInvalidOperation("Writing to the compression stream is not supported."));
    // Compressed output reaches the inner stream through Callback during this call, so an
    // exception from the inner Write surfaces here.
    Check(self, zentu::icalls::ZentuZStreamWrite(Native(self), Bytes(buffer_) + offset_, count_));
}

void System_IO_Compression_DeflateStream_Flush(Deflate* self, const ZentuMethod*)
{
    CheckOpen(self);
    // In mode 0 a flush does nothing beyond the open check.
    if (self->mode == 1)
    {
        // The native flush comes first because it may still push bytes into the inner stream,
        // which is then flushed itself. If Check raises, the inner flush is skipped.
        Check(self, zentu::icalls::ZentuZStreamFlush(Native(self)));
        CallVirtual_System_IO_Stream_Flush(self->base_stream);
    }
}

void System_IO_Compression_DeflateStream_Dispose_Boolean(Deflate* self, bool disposing_, const ZentuMethod*)
{
    if (self->disposed)
        return;
    // Set before the work starts, so a second Dispose, or one made from within the inner stream's
    // calls, returns at once.
    self->disposed = true;
    zentu::icalls::ZentuZStream* native = Native(self);
    self->z_stream = 0;
    // The native stream is closed while the GC handle and the inner stream are still usable,
    // because a callback made during the close needs both. native is null if the constructor
    // didn't finish.
    int32_t result = native != nullptr ? zentu::icalls::ZentuZStreamClose(native) : 0;
    if (self->handle != 0)
        zentu::vm::ZentuGcHandleFree(self->handle);
    self->handle = 0;
    // With disposing_ false the inner stream is not closed here, whatever leaveOpen says.
    if (disposing_ && !self->leaveOpen)
        CallVirtual_System_IO_Stream_Close(self->base_stream);
    // Comes last so that a failed native close is reported after the handle is freed and the inner
    // stream has been closed. Checking earlier would leave both open, since a second Dispose
    // returns at the top.
    Check(self, result);
}
