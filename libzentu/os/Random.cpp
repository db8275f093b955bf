// The random source: one process-wide descriptor, written once by the open call.
#include "libzentu/os/Random.h"

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace zentu::os
{
namespace
{

std::atomic<int64_t> s_Descriptor{-1};

} // namespace

bool ZentuOsRandomOpen()
{
    // Opened once: a second open keeps the first descriptor instead of leaking it.
    int64_t expected = -1;
    const int fd = ::open("/dev/urandom", O_RDONLY | O_CLOEXEC);
    if (fd >= 0 && !s_Descriptor.compare_exchange_strong(expected, fd))
        ::close(fd);
    return true;
}

void* ZentuOsRandomGetProvider()
{
    int64_t fd = s_Descriptor.load();
    return fd < 0 ? nullptr : reinterpret_cast<void*>(static_cast<intptr_t>(fd));
}

bool ZentuOsRandomFill(void* provider, size_t length, void* buffer)
{
    int64_t fd = s_Descriptor.load();
    // A null provider never matches: descriptor 0 is not handed out as a provider.
    if (!provider || reinterpret_cast<intptr_t>(provider) != fd)
        return false;
    auto* out = static_cast<unsigned char*>(buffer);
    size_t done = 0;
    ssize_t n;
    do
    {
        n = ::read(static_cast<int>(fd), out + done, length - done);
        if (n > 0)
            done += static_cast<size_t>(n);
    } while ((n < 0 && errno == EINTR) || (n > 0 && done < length));
    // Only a wholly filled buffer counts: an end of file part-way leaves bytes that are not random.
    return done == length;
}

void ZentuOsRandomClose(void*) {}

} // namespace zentu::os
