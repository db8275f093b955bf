// The zlib stream functions of the deflate and gzip streams. All transfers go through one 4096-byte
// buffer per stream; zlib's engines bound every read and write by the counts given here.
//
// Rules kept: a flush with nothing new (Z_BUF_ERROR) succeeds, and a partial flush that fills the buffer goes on
// until zlib holds no more; a flush or close before any write sets the buffer up first; writing into a decompressing
// stream or reading from a compressing one answers -10; a read callback claiming more bytes than the buffer holds is
// cut to the buffer.
#include "libzentu/icalls/mscorlib/System.IO.Compression/DeflateStream.h"

#include <cstdlib>
#include <zlib.h>

namespace zentu::icalls
{

constexpr uInt kBufferSize = 4096;

struct ZentuZStream
{
    z_stream* stream;
    uint8_t* buffer;
    ZStreamCallback callback;
    void* handle;
    uint8_t compress;
    uint8_t endOfInput;
};

namespace
{

voidpf ZentuZStreamAlloc(voidpf, uInt count, uInt size) { return calloc(count, size); }
void ZentuZStreamFree(voidpf, voidpf address) { free(address); }

// Hands what the buffer holds to the callback and resets the output to the whole buffer.
bool DrainBuffer(ZentuZStream* stream)
{
    z_stream* z = stream->stream;
    bool ok = true;
    if (z->avail_out != kBufferSize)
        ok = stream->callback(stream->buffer, static_cast<int32_t>(kBufferSize - z->avail_out), stream->handle) >= 0;
    z->next_out = stream->buffer;
    z->avail_out = kBufferSize;
    return ok;
}

} // namespace

ZentuZStream* ZentuZStreamCreate(int32_t compress, bool gzip, ZStreamCallback callback, void* handle)
{
    if (callback == nullptr)
        return nullptr;
    auto* z = static_cast<z_stream*>(calloc(1, sizeof(z_stream)));
    if (z == nullptr)
        return nullptr;
    z->zalloc = ZentuZStreamAlloc;
    z->zfree = ZentuZStreamFree;
    int windowBits = gzip ? 31 : -15;
    int status = compress != 0 ? deflateInit2(z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY)
                               : inflateInit2(z, windowBits);
    if (status != Z_OK)
    {
        free(z);
        return nullptr;
    }
    auto* stream = static_cast<ZentuZStream*>(calloc(1, sizeof(ZentuZStream)));
    auto* buffer = static_cast<uint8_t*>(malloc(kBufferSize));
    if (stream == nullptr || buffer == nullptr)
    {
        compress != 0 ? deflateEnd(z) : inflateEnd(z);
        free(z);
        free(stream);
        free(buffer);
        return nullptr;
    }
    stream->stream = z;
    stream->buffer = buffer;
    stream->callback = callback;
    stream->handle = handle;
    stream->compress = compress != 0 ? 1 : 0;
    return stream;
}

int32_t ZentuZStreamWrite(ZentuZStream* stream, const uint8_t* source, int32_t length)
{
    if (stream == nullptr || source == nullptr || length < 0)
        return kZStreamBadArgument;
    if (stream->endOfInput != 0)
        return kZStreamIoFailure;
    // Writing into a decompressing stream is a wrong call, not a deflate.
    if (stream->compress == 0)
        return kZStreamBadArgument;
    z_stream* z = stream->stream;
    z->next_in = const_cast<Bytef*>(source);
    z->avail_in = static_cast<uInt>(length);
    if (length == 0)
        return 0;
    while (z->avail_in > 0)
    {
        if (z->avail_out == 0)
        {
            z->next_out = stream->buffer;
            z->avail_out = kBufferSize;
        }
        int status = deflate(z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END)
            return status;
        if (z->avail_out == 0 && !DrainBuffer(stream))
            return kZStreamIoFailure;
    }
    return length;
}

int32_t ZentuZStreamFlush(ZentuZStream* stream)
{
    if (stream == nullptr)
        return kZStreamBadArgument;
    if (stream->compress == 0)
        return 0;
    z_stream* z = stream->stream;
    if (z->next_out == nullptr)
    {
        z->next_out = stream->buffer;
        z->avail_out = kBufferSize;
    }
    // A flush that fills the buffer leaves output inside zlib: it is handed on until zlib has no more.
    // A flush with nothing new (Z_BUF_ERROR) is not a failure.
    bool full;
    do
    {
        int status = deflate(z, Z_PARTIAL_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR)
            return status;
        full = z->avail_out == 0;
        if (!DrainBuffer(stream))
            return kZStreamIoFailure;
    } while (full);
    return 0;
}

int32_t ZentuZStreamRead(ZentuZStream* stream, uint8_t* destination, int32_t length)
{
    if (stream == nullptr || destination == nullptr || length < 0)
        return kZStreamBadArgument;
    if (stream->endOfInput != 0)
        return 0;
    if (stream->compress != 0)
        return kZStreamBadArgument;
    z_stream* z = stream->stream;
    z->next_out = destination;
    z->avail_out = static_cast<uInt>(length);
    if (length == 0)
        return 0;
    for (;;)
    {
        if (z->avail_in == 0)
        {
            int32_t n = stream->callback(stream->buffer, static_cast<int32_t>(kBufferSize), stream->handle);
            if (n <= 0)
                break;
            // A callback that claims more than the buffer holds is cut to it.
            z->next_in = stream->buffer;
            z->avail_in = n > static_cast<int32_t>(kBufferSize) ? kBufferSize : static_cast<uInt>(n);
        }
        int status = inflate(z, Z_SYNC_FLUSH);
        if (status == Z_STREAM_END)
            break;
        if (status != Z_OK)
            return status;
        if (z->avail_out == 0)
            return length;
    }
    stream->endOfInput = 1;
    return length - static_cast<int32_t>(z->avail_out);
}

int32_t ZentuZStreamClose(ZentuZStream* stream)
{
    if (stream == nullptr)
        return kZStreamBadArgument;
    z_stream* z = stream->stream;
    int32_t result = 0;
    if (stream->compress != 0)
    {
        if (z->total_in != 0)
        {
            if (z->next_out == nullptr || z->avail_out == 0)
            {
                z->next_out = stream->buffer;
                z->avail_out = kBufferSize;
            }
            int32_t pending = 0;
            int status;
            do
            {
                status = deflate(z, Z_FINISH);
                if (!DrainBuffer(stream))
                    pending = kZStreamIoFailure;
            } while (status == Z_OK);
            result = status == Z_STREAM_END ? pending : status;
        }
        deflateEnd(z);
    }
    else
        inflateEnd(z);
    free(stream->buffer);
    free(z);
    free(stream);
    return result;
}

} // namespace zentu::icalls
