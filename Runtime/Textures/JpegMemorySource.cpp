// The JPEG memory source: the library's source record, its five hooks and a 2-byte end-of-image buffer.
#include "Runtime/Textures/JpegMemorySource.h"

#include <jerror.h>

namespace
{
// Serves the JPEG library compressed bytes straight from the caller's block. SetJpegMemorySource
// points the source at the block and installs the hooks; the library then reads through pub and
// calls the fill or skip hook when it needs more, and both fall back on FeedEndOfImage once the
// block is used up.
struct JpegMemorySourceRecord
{
    // Must stay the first member: info->src points at it and is cast back to the whole record.
    jpeg_source_mgr pub;
    JOCTET endOfImage[2];
};

void JpegMemoryInit(j_decompress_ptr) {}
void JpegMemoryTerminate(j_decompress_ptr) {}

// The premature-end warning, then the source points at an end-of-image marker.
void FeedEndOfImage(j_decompress_ptr info)
{
    info->err->msg_code = JWRN_JPEG_EOF;
    (*info->err->emit_message)(reinterpret_cast<j_common_ptr>(info), -1);
    JpegMemorySourceRecord* source = reinterpret_cast<JpegMemorySourceRecord*>(info->src);
    source->endOfImage[0] = 0xFF;
    source->endOfImage[1] = JPEG_EOI;
    source->pub.next_input_byte = source->endOfImage;
    source->pub.bytes_in_buffer = 2;
}
} // namespace

boolean JpegMemoryFillBuffer(j_decompress_ptr info)
{
    FeedEndOfImage(info);
    return TRUE;
}

void JpegMemorySkip(j_decompress_ptr info, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* source = info->src;
    // With 10 bytes left and a skip of 12, count drops to 2, the marker is fed and the pointer
    // moves past its 2 bytes; the next read then needs the fill hook again.
    while (static_cast<size_t>(count) > source->bytes_in_buffer)
    {
        count -= static_cast<long>(source->bytes_in_buffer);
        FeedEndOfImage(info);
    }
    source->next_input_byte += count;
    source->bytes_in_buffer -= static_cast<size_t>(count);
}

void SetJpegMemorySource(j_decompress_ptr info, const unsigned char* data, size_t size)
{
    if (info->src == nullptr)
        info->src = static_cast<jpeg_source_mgr*>((*info->mem->alloc_small)(
            reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(JpegMemorySourceRecord)));
    jpeg_source_mgr* source = info->src;
    source->init_source = JpegMemoryInit;
    source->fill_input_buffer = JpegMemoryFillBuffer;
    source->skip_input_data = JpegMemorySkip;
    source->resync_to_restart = jpeg_resync_to_restart;
    source->term_source = JpegMemoryTerminate;
    source->next_input_byte = data;
    source->bytes_in_buffer = size;
}
