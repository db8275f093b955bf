// Name ids and transform path ids: the CRC-32 (IEEE 802.3) of a name's UTF-8 bytes, and paths hashed one
// component at a time from the running CRC register. Pure functions over a constant table: any thread.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kinetra
{

// The running register of the empty path (the root itself, whose id is 0).
constexpr uint32_t kEmptyPathState = 0xFFFFFFFFu;

// The 256 entries of the reflected CRC-32 table (polynomial 0x04C11DB7, reflected 0xEDB88320).
extern const uint32_t Crc32Table[256];

// CRC-32 of the bytes up to the terminating zero; the empty text gives 0.
uint32_t HashName(const char* text);
uint32_t HashName(const char* text, size_t length);

// Feeds the separator (unless state is the empty path's) and then the name into a running path state;
// the result is not complemented. The id of a path is ~state.
uint32_t AppendHashWithSeparator(uint32_t state, const char* name, char separator);
// Transform paths: components joined by "/".
inline uint32_t AppendPathHash(uint32_t state, const char* name) { return AppendHashWithSeparator(state, name, '/'); }

} // namespace kinetra
