// What the stream bodies share: the argument checks of Read and Write, the exceptions streams raise and
// new byte arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "libzentu/vm/Object.h"

namespace zentu::corlib
{

[[noreturn]] void RaiseNotSupported(const char* message);
[[noreturn]] void RaiseStreamClosed();
[[noreturn]] void RaiseIo(const char* namespaze, const char* name, const char* message);
// ArgumentNullException for a null buffer, ArgumentOutOfRangeException for a negative offset or count,
// ArgumentException when the range leaves the array.
void CheckBufferRange(zentu::vm::ManagedArray* buffer, int32_t offset, int32_t count);
zentu::vm::ManagedArray* NewByteArray(int32_t length);
// What a seek's offset is counted from: 0 the start, 1 the position, 2 the end; ArgumentException
// "Invalid seek origin." for anything else.
int64_t SeekOriginBase(int32_t origin, int64_t position, int64_t length);
// A managed string of UTF-8 bytes decoded as Encoding.UTF8 decodes them: U+FFFD for each maximal ill-formed
// subpart (the runtime's own conversion keeps such bytes as Latin-1 characters).
zentu::vm::ManagedString* NewStringFromUtf8Replacing(const uint8_t* bytes, size_t count);
inline uint8_t* Bytes(zentu::vm::ManagedArray* array)
{
    return static_cast<uint8_t*>(zentu::vm::ZentuArrayGetElementAddress(array, 1, 0));
}

} // namespace zentu::corlib
