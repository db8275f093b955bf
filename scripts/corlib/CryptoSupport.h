// What the cryptography bodies share: their exceptions, byte copies of managed arrays and random bytes.
#pragma once

#include <cstdint>
#include <cstring>

#include "scripts/corlib/Raising.h"
#include "scripts/corlib/StreamSupport.h"

namespace zentu::corlib
{

[[noreturn]] inline void RaiseCrypto(const char* message)
{
    ::corlib::Raise(zentu::vm::ZentuExceptionFromNameMessage(nullptr, "System.Security.Cryptography",
                                                             "CryptographicException", message));
}

[[noreturn]] inline void RaiseDisposed(const char* objectName)
{
    zentu::vm::ManagedObject* exception = zentu::vm::ZentuExceptionFromNameMessage(
        nullptr, "System", "ObjectDisposedException", "Cannot access a disposed object.");
    reinterpret_cast<System_ObjectDisposedException_t*>(exception)->obj_name =
        zentu::vm::ZentuStringNewFromCString(objectName);
    ::corlib::Raise(exception);
}

// A new byte array holding `length` bytes from `bytes`.
inline zentu::vm::ManagedArray* NewByteArrayOf(const uint8_t* bytes, size_t length)
{
    zentu::vm::ManagedArray* copy = NewByteArray(static_cast<int32_t>(length));
    if (length > 0)
        std::memcpy(Bytes(copy), bytes, length);
    return copy;
}

inline zentu::vm::ManagedArray* CloneBytes(zentu::vm::ManagedArray* array)
{
    return array == nullptr ? nullptr : NewByteArrayOf(Bytes(array), array->length);
}

// Zeros the array's bytes (keys, states) before it is let go.
inline void Wipe(zentu::vm::ManagedArray* array)
{
    if (array != nullptr && array->length > 0)
        std::memset(Bytes(array), 0, array->length);
}

// A new array of `length` bytes from the random source; CryptographicException when it fails.
zentu::vm::ManagedArray* NewRandomBytes(int32_t length);

// The argument checks of TransformBlock and TransformFinalBlock: ArgumentNullException for a null
// buffer, ArgumentOutOfRangeException for a negative offset or count, ArgumentException for a range
// that leaves the array.
void CheckTransformRange(zentu::vm::ManagedArray* buffer, const char* bufferName, int32_t offset,
                         const char* offsetName, int32_t count, const char* countName);

} // namespace zentu::corlib
