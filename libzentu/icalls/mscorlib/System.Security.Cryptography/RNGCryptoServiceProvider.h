// Natives of the cryptographic random-number provider over the OS layer's random source.
#pragma once

#include <cstdint>

namespace zentu::vm
{
struct ManagedArray;
} // namespace zentu::vm

namespace zentu::icalls::mscorlib::System::Security::Cryptography
{

struct RNGCryptoServiceProvider
{
    // Opens the source; true even when the open failed (initialise then answers null).
    static bool RngOpen();
    // The provider handle, or null when the source is not open. A seed changes nothing: a scratch buffer
    // of its length is filled from the source and wiped.
    static void* RngInitialize(vm::ManagedArray* seed);
    // Fills the whole byte array; the handle that succeeded (the process-wide one after a retry), or null.
    static void* RngGetBytes(void* handle, vm::ManagedArray* data);
    static void* RngClose(void* handle);
};

} // namespace zentu::icalls::mscorlib::System::Security::Cryptography
