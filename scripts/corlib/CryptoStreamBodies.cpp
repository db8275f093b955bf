// System.Security.Cryptography.CryptoStream: bytes written go through the transform to the inner stream
// in whole input blocks, the incomplete rest kept in `input` until the final block; bytes read come from
// the inner stream through the transform, the final block's output at the inner stream's end. `output`
// holds transformed bytes not yet read (from `outputStart`, `outputCount` of them).
#include <algorithm>

#include "mscorlib.Cryptography.gen.h"
#include "mscorlib.IO.gen.h"
#include "scripts/corlib/CryptoSupport.h"

using namespace zentu::corlib;
using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Crypto = System_Security_Cryptography_CryptoStream_t;
using Stream = System_IO_Stream_t;

namespace
{

// Bytes gather in `input`, pass through the transform into `output` and leave from there, to the
// caller's buffer in Read or to the inner stream in Write. The mode is fixed by the constructor,
// so the buffers serve one direction only. Each run of the transform writes `output` from its
// start, so what it held must be gone by then: Read hands it out first, and Write passes it on at
// once through WriteOutput. Written data is complete only after FlushFinalBlock, which a disposing
// Dispose calls if the caller has not.
constexpr int32_t kReadMode = 0;
constexpr int32_t kWriteMode = 1;
// About this many input bytes go through the transform at a time.
constexpr int32_t kChunk = 4096;

// The constructor has checked that this size lies between 1 and kChunk, so TransformWholeBlocks
// can divide by it.
int32_t InputBlock(Crypto* self)
{
    return CallInterface_System_Security_Cryptography_ICryptoTransform_get_InputBlockSize(self->transform);
}

void CheckOpen(Crypto* self)
{
    if (self->disposed)
        RaiseStreamClosed();
}

// Returns how many bytes the transform put into `output`. That can be fewer than count, even 0,
// because a transform may hold a block back until it knows whether more follows, as a decryptor
// that removes padding does.
int32_t TransformBlocks(Crypto* self, int32_t count)
{
    return CallInterface_System_Security_Cryptography_ICryptoTransform_TransformBlock_ByteArray_Int32_Int32_ByteArray_Int32(
        self->transform, self->input, 0, count, self->output, 0);
}

// The whole blocks of `input` through the transform into `output`; the incomplete rest moves to the front.
void TransformWholeBlocks(Crypto* self)
{
    int32_t block = InputBlock(self);
    // The division drops the incomplete block: 40 bytes with a block of 16 give 2 * 16 = 32, and 8
    // bytes stay for later.
    int32_t whole = self->inputCount / block * block;
    if (whole == 0)
        return;
    self->outputStart = 0;
    self->outputCount = TransformBlocks(self, whole);
    // What remains is shorter than one block, so `input` always has room for more afterwards.
    self->inputCount -= whole;
    std::memmove(Bytes(self->input), Bytes(self->input) + whole, static_cast<size_t>(self->inputCount));
}

// The whole blocks, then the rest as the final block; `output` ends up holding all of it.
void TransformFinal(Crypto* self)
{
    // Set before the transform runs, so that a failure in it does not make Dispose or a later Read
    // start the final block a second time.
    self->finalDone = true;
    TransformWholeBlocks(self);
    // Called even when no bytes remain, because the transform may still have output of its own to
    // add, such as a block of padding.
    ManagedArray* last =
        CallInterface_System_Security_Cryptography_ICryptoTransform_TransformFinalBlock_ByteArray_Int32_Int32(
            self->transform, self->input, 0, self->inputCount);
    self->inputCount = 0;
    int32_t before = self->outputCount;
    int32_t total = before + static_cast<int32_t>(last->length);
    // The transform decides how long its final output is, so the two parts together may not fit. A
    // wider array then takes the place of `output`.
    if (total > static_cast<int32_t>(self->output->length))
    {
        ManagedArray* wider = NewByteArray(total);
        std::memcpy(Bytes(wider), Bytes(self->output) + self->outputStart, static_cast<size_t>(before));
        self->output = wider;
    }
    else
        std::memmove(Bytes(self->output), Bytes(self->output) + self->outputStart, static_cast<size_t>(before));
    std::memcpy(Bytes(self->output) + before, Bytes(last), last->length);
    self->outputStart = 0;
    self->outputCount = total;
}

// Both fields are reset even when there was nothing to write, which leaves `output` ready for the
// next run.
void WriteOutput(Crypto* self)
{
    if (self->outputCount > 0)
        CallVirtual_System_IO_Stream_Write_ByteArray_Int32_Int32(self->stream, self->output, self->outputStart,
                                                                 self->outputCount);
    self->outputStart = 0;
    self->outputCount = 0;
}

} // namespace

void System_Security_Cryptography_CryptoStream_ctor_System_IO_Stream_System_Security_Cryptography_ICryptoTransform_System_Security_Cryptography_CryptoStreamMode(
    Crypto* self, Stream* stream_, ManagedObject* transform_, int32_t mode_, const ZentuMethod*)
{
    Call_System_IO_Stream_ctor(self);
    if (stream_ == nullptr)
        corlib::RaiseArgumentNull("stream");
    if (transform_ == nullptr)
        corlib::RaiseArgumentNull("transform");
    // The inner stream only has to support the direction that this mode uses.
    if (mode_ == kReadMode)
    {
        if (!CallVirtual_System_IO_Stream_get_CanRead(stream_))
            corlib::RaiseArgument("stream", "Stream was not readable.");
    }
    else if (mode_ == kWriteMode)
    {
        if (!CallVirtual_System_IO_Stream_get_CanWrite(stream_))
            corlib::RaiseArgument("stream", "Stream was not writable.");
    }
    else
        corlib::RaiseArgument("mode", "Value was invalid.");
    self->stream = stream_;
    self->transform = transform_;
    self->mode = mode_;
    int32_t in = CallInterface_System_Security_Cryptography_ICryptoTransform_get_InputBlockSize(transform_);
    int32_t out = CallInterface_System_Security_Cryptography_ICryptoTransform_get_OutputBlockSize(transform_);
    // A size of 0 would make TransformWholeBlocks divide by zero. The upper bound keeps the
    // products below within int32_t: at most 4096 * 4096 = 16777216 bytes.
    if (in <= 0 || out <= 0 || in > kChunk || out > kChunk)
        corlib::RaiseArgument("transform", "The transform's block sizes are not usable.");
    // A block of 16 gives 4096 / 16 = 256 blocks, and one of 24 gives 170, so 4080 bytes. A
    // transform that takes a single block per call gets one-block buffers, so TransformBlocks
    // never passes it more.
    int32_t blocks =
        CallInterface_System_Security_Cryptography_ICryptoTransform_get_CanTransformMultipleBlocks(transform_)
            ? std::max(1, kChunk / in)
            : 1;
    // The length is a multiple of the block size, so a full `input` is used up completely by
    // TransformWholeBlocks.
    self->input = NewByteArray(blocks * in);
    self->output = NewByteArray(blocks * out);
}

bool System_Security_Cryptography_CryptoStream_get_HasFlushedFinalBlock(Crypto* self, const ZentuMethod*)
{
    return self->finalDone;
}

bool System_Security_Cryptography_CryptoStream_get_CanRead(Crypto* self, const ZentuMethod*)
{
    return !self->disposed && self->mode == kReadMode;
}
bool System_Security_Cryptography_CryptoStream_get_CanSeek(Crypto*, const ZentuMethod*) { return false; }
bool System_Security_Cryptography_CryptoStream_get_CanWrite(Crypto* self, const ZentuMethod*)
{
    return !self->disposed && self->mode == kWriteMode;
}

int64_t System_Security_Cryptography_CryptoStream_get_Length(Crypto*, const ZentuMethod*)
{
    RaiseNotSupported("Stream does not support seeking.");
}
int64_t System_Security_Cryptography_CryptoStream_get_Position(Crypto*, const ZentuMethod*)
{
    RaiseNotSupported("Stream does not support seeking.");
}
void System_Security_Cryptography_CryptoStream_set_Position_Int64(Crypto*, int64_t, const ZentuMethod*)
{
    RaiseNotSupported("Stream does not support seeking.");
}
int64_t System_Security_Cryptography_CryptoStream_Seek_Int64_System_IO_SeekOrigin(Crypto*, int64_t, int32_t,
                                                                                  const ZentuMethod*)
{
    RaiseNotSupported("Stream does not support seeking.");
}
void System_Security_Cryptography_CryptoStream_SetLength_Int64(Crypto*, int64_t, const ZentuMethod*)
{
    RaiseNotSupported("Stream does not support seeking.");
}

// Does nothing: an incomplete block cannot be transformed yet, so gathered bytes wait until
// `input` is full or FlushFinalBlock runs.
void System_Security_Cryptography_CryptoStream_Flush(Crypto*, const ZentuMethod*) {}

int32_t System_Security_Cryptography_CryptoStream_Read_ByteArray_Int32_Int32(Crypto* self, ManagedArray* buffer_,
                                                                             int32_t offset_, int32_t count_,
                                                                             const ZentuMethod*)
{
    CheckOpen(self);
    if (self->mode != kReadMode)
        RaiseNotSupported("Stream does not support reading.");
    CheckBufferRange(buffer_, offset_, count_);
    int32_t total = 0;
    // Runs until the caller's count is met or the data ends, so a result below count means that
    // the end was reached.
    while (count_ > 0)
    {
        // Output left from an earlier run or an earlier call goes out before more is transformed,
        // because the next run overwrites it.
        if (self->outputCount > 0)
        {
            int32_t n = std::min(count_, self->outputCount);
            std::memcpy(Bytes(buffer_) + offset_, Bytes(self->output) + self->outputStart, static_cast<size_t>(n));
            self->outputStart += n;
            self->outputCount -= n;
            offset_ += n;
            count_ -= n;
            total += n;
            continue;
        }
        if (self->finalDone)
            break;
        // Above 0 here, since less than one block is waiting in `input`. A 0 from the inner stream
        // therefore means its end and not a full buffer.
        int32_t room = static_cast<int32_t>(self->input->length) - self->inputCount;
        int32_t n =
            CallVirtual_System_IO_Stream_Read_ByteArray_Int32_Int32(self->stream, self->input, self->inputCount, room);
        // A count outside this range would move inputCount beyond the array and spoil the copies
        // that follow.
        if (n < 0 || n > room)
            RaiseIo("System.IO", "IOException", "The inner stream read an impossible number of bytes.");
        if (n == 0)
            TransformFinal(self);
        else
        {
            self->inputCount += n;
            // This may produce nothing yet, for instance with 10 bytes of a 16-byte block; the
            // loop then reads again.
            TransformWholeBlocks(self);
        }
    }
    return total;
}

void System_Security_Cryptography_CryptoStream_Write_ByteArray_Int32_Int32(Crypto* self, ManagedArray* buffer_,
                                                                           int32_t offset_, int32_t count_,
                                                                           const ZentuMethod*)
{
    CheckOpen(self);
    if (self->mode != kWriteMode)
        RaiseNotSupported("Stream does not support writing.");
    CheckBufferRange(buffer_, offset_, count_);
    // An empty write is still accepted after the final block.
    if (self->finalDone && count_ > 0)
        RaiseNotSupported("Cannot write after the final block was flushed.");
    while (count_ > 0)
    {
        int32_t n = std::min(count_, static_cast<int32_t>(self->input->length) - self->inputCount);
        std::memcpy(Bytes(self->input) + self->inputCount, Bytes(buffer_) + offset_, static_cast<size_t>(n));
        self->inputCount += n;
        offset_ += n;
        count_ -= n;
        // With an `input` of 4096 bytes, a first write of 5000 sends 4096 through the transform
        // and leaves 904 waiting.
        if (self->inputCount == static_cast<int32_t>(self->input->length))
        {
            TransformWholeBlocks(self);
            WriteOutput(self);
        }
    }
}

void System_Security_Cryptography_CryptoStream_FlushFinalBlock(Crypto* self, const ZentuMethod*)
{
    CheckOpen(self);
    if (self->mode != kWriteMode)
        RaiseNotSupported("Stream does not support writing.");
    if (self->finalDone)
        RaiseNotSupported("FlushFinalBlock() method was called twice on a CryptoStream. It can only be called once.");
    TransformFinal(self);
    WriteOutput(self);
    // With chained crypto streams, finishing this one also finishes the next, after the last bytes
    // have been written to it. The inner one reported CanWrite to the constructor, so it is in
    // write mode.
    if (auto* inner = IsInst_System_Security_Cryptography_CryptoStream(self->stream))
    {
        if (!inner->finalDone)
            Call_System_Security_Cryptography_CryptoStream_FlushFinalBlock(inner);
    }
    else
        CallVirtual_System_IO_Stream_Flush(self->stream);
}

void System_Security_Cryptography_CryptoStream_Dispose_Boolean(Crypto* self, bool disposing_, const ZentuMethod*)
{
    if (self->disposed)
        return;
    // The inner stream is closed even when the final block fails; the failure is raised afterwards.
    try
    {
        // Has to run before disposed is set, because FlushFinalBlock refuses a disposed stream.
        // Without disposing_ the final block is not written and the inner stream is left alone.
        if (disposing_ && self->mode == kWriteMode && !self->finalDone)
            Call_System_Security_Cryptography_CryptoStream_FlushFinalBlock(self);
    }
    catch (const zentu::vm::ZentuExceptionWrapper&)
    {
        self->disposed = true;
        if (disposing_)
            CallVirtual_System_IO_Stream_Close(self->stream);
        throw;
    }
    // Set before Close, so that a Dispose reaching this object again returns at once.
    self->disposed = true;
    if (disposing_)
        CallVirtual_System_IO_Stream_Close(self->stream);
    // The buffers may still hold plain text, so they are zeroed; this happens without disposing_
    // too.
    Wipe(self->input);
    Wipe(self->output);
}
