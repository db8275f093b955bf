// The native stream functions under the class library's deflate and gzip streams: one zlib stream per
// managed stream, bytes moved through a callback the managed side supplies.
#pragma once

#include <cstdint>

namespace zentu::icalls
{

// Reading: fills the bytes with up to `length` of compressed input and returns the count (0 or less at
// the end). Writing: consumes the bytes, returns 0 or more, negative on failure.
using ZStreamCallback = int32_t (*)(uint8_t* bytes, int32_t length, void* handle);

struct ZentuZStream;

// Result codes besides zlib's own statuses.
constexpr int32_t kZStreamBadArgument = -10;
constexpr int32_t kZStreamIoFailure = -11;

// Null for a null callback or a failed zlib initialisation. Gzip wraps the data in zlib's gzip header and
// trailer; otherwise the stream is raw deflate.
ZentuZStream* ZentuZStreamCreate(int32_t compress, bool gzip, ZStreamCallback callback, void* handle);
// Finishes a compressing stream that received input, then frees everything whatever the result.
int32_t ZentuZStreamClose(ZentuZStream* stream);
int32_t ZentuZStreamFlush(ZentuZStream* stream);
// The number of bytes produced, or a negative result code.
int32_t ZentuZStreamRead(ZentuZStream* stream, uint8_t* destination, int32_t length);
// The length, or a negative result code.
int32_t ZentuZStreamWrite(ZentuZStream* stream, const uint8_t* source, int32_t length);

} // namespace zentu::icalls
