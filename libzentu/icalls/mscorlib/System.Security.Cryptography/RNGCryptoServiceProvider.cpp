/*
 * Passes the managed random provider's calls on to the OS random source. The opaque handle that
 * RngInitialize gives out is the one RngGetBytes fills from and RngClose closes, so the source has
 * to be opened before the others are of use.
 */
#include "libzentu/icalls/mscorlib/System.Security.Cryptography/RNGCryptoServiceProvider.h"

#include <cstring>
#include <vector>

#include "libzentu/os/Random.h"
#include "libzentu/vm/Object.h"

namespace zentu::icalls::mscorlib::System::Security::Cryptography
{

bool RNGCryptoServiceProvider::RngOpen() { return os::ZentuOsRandomOpen(); }

void* RNGCryptoServiceProvider::RngInitialize(vm::ManagedArray* seed)
{
    void* provider = os::ZentuOsRandomGetProvider();
    if (provider && seed && seed->length)
    {
        std::vector<unsigned char> scratch(seed->length);
        os::ZentuOsRandomFill(provider, scratch.size(), scratch.data());
        // Wiped through a volatile pointer so the store is not dropped as dead.
        volatile unsigned char* wipe = scratch.data();
        for (size_t i = 0; i < scratch.size(); ++i)
            wipe[i] = 0;
    }
    return provider;
}

void* RNGCryptoServiceProvider::RngGetBytes(void* handle, vm::ManagedArray* data)
{
    if (!data)
        return nullptr;
    void* bytes = vm::ZentuArrayGetElementAddress(data, 1, 0);
    // The caller's handle is tried first. If that fill fails, one retry runs on the provider
    // fetched afresh, so callers must keep the returned handle, which may differ from theirs.
    if (os::ZentuOsRandomFill(handle, data->length, bytes))
        return handle;
    void* provider = os::ZentuOsRandomGetProvider();
    return os::ZentuOsRandomFill(provider, data->length, bytes) ? provider : nullptr;
}

void* RNGCryptoServiceProvider::RngClose(void* handle)
{
    os::ZentuOsRandomClose(handle);
    return handle;
}

} // namespace zentu::icalls::mscorlib::System::Security::Cryptography
