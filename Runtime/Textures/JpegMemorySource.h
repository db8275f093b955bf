// The JPEG decoder's data source over one block of memory that is already loaded. It never blocks: when the
// block is used up (a truncated file) it warns with the library's premature-end code and feeds an
// end-of-image marker, so the decoder finishes with what it has. Any thread that owns the decompressor.
#pragma once

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

// Installs the source on the decompressor (its record is made once, in the object's permanent pool, and
// reused). The bytes are not copied: the caller keeps them alive until decoding ends.
void SetJpegMemorySource(j_decompress_ptr info, const unsigned char* data, size_t size);

// The source's hooks, for the library (and tests).
boolean JpegMemoryFillBuffer(j_decompress_ptr info);
void JpegMemorySkip(j_decompress_ptr info, long count);
