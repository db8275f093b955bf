// Random UUIDs from the kernel's random source, and their text form.
#include "Runtime/Core/UUID.h"

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

#include "Runtime/Log/Log.h"

namespace
{
bool ReadKernelRandom(uint8_t* out, size_t count)
{
    size_t filled = 0;
    while (filled < count)
    {
        ssize_t got = getrandom(out + filled, count - filled, 0);
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            break;
        }
        filled += static_cast<size_t>(got);
    }
    if (filled == count)
        return true;

    // Kernels without getrandom still offer the random device.
    FILE* device = std::fopen("/dev/urandom", "rb");
    if (device == nullptr)
        return false;
    bool ok = std::fread(out, 1, count, device) == count;
    std::fclose(device);
    return ok;
}
} // namespace

UUIDBytes GenerateUUID()
{
    UUIDBytes uuid{};
    if (!ReadKernelRandom(uuid.data(), uuid.size()))
        ErrorString("Could not read random bytes for a unique identifier.");
    // Version 4 (random) and the RFC 4122 variant, as a platform UUID generator gives them.
    uuid[6] = static_cast<uint8_t>((uuid[6] & 0x0F) | 0x40);
    uuid[8] = static_cast<uint8_t>((uuid[8] & 0x3F) | 0x80);
    return uuid;
}

std::string FormatUUIDText(const UUIDBytes& uuid)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text(32, '0');
    for (size_t word = 0; word < 4; ++word)
    {
        for (size_t i = 0; i < 4; ++i)
        {
            uint8_t byte = uuid[word * 4 + (3 - i)];
            text[word * 8 + 2 * i] = kDigits[byte >> 4];
            text[word * 8 + 2 * i + 1] = kDigits[byte & 15];
        }
    }
    return text;
}

std::string GenerateUUIDText() { return FormatUUIDText(GenerateUUID()); }
