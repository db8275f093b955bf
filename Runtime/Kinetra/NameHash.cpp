// CRC-32 name and path hashes.
//
// Rules kept: `Crc32Table` is a compile-time constant: no start-up fill, no ready flag.
#include "Runtime/Kinetra/NameHash.h"

#include <array>

namespace kinetra
{

namespace
{
// The table is a compile-time constant: entry b is the register after eight reflected steps of b.
constexpr std::array<uint32_t, 256> MakeCrc32Table()
{
    // Value-initialised because a constexpr function could not hold an uninitialised array before
    // C++20.
    std::array<uint32_t, 256> table{};
    for (uint32_t b = 0; b < 256; ++b)
    {
        // Example: b = 128 is shifted down to 1 by the first seven steps. The eighth sees the low
        // bit set and gives 0 ^ 0xEDB88320, so entry 128 is the polynomial itself.
        uint32_t r = b;
        for (int k = 0; k < 8; ++k)
            r = (r & 1u) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
        table[b] = r;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrc32Table = MakeCrc32Table();

// One table lookup replaces eight single-bit steps: the low byte of the register, mixed with the
// input byte, picks the entry, and the other 24 bits move down.
inline uint32_t Step(uint32_t r, uint8_t c) { return kCrc32Table[(r ^ c) & 0xFFu] ^ (r >> 8); }
} // namespace

// An externally linked copy of the constexpr table, for users of the header. The 32 rows of eight
// must start at consecutive multiples of 8 to give entry i at index i.
const uint32_t Crc32Table[256] = {
#define KINETRA_ROW(i)                                                                                                 \
    kCrc32Table[i], kCrc32Table[i + 1], kCrc32Table[i + 2], kCrc32Table[i + 3], kCrc32Table[i + 4],                    \
        kCrc32Table[i + 5], kCrc32Table[i + 6], kCrc32Table[i + 7]
    KINETRA_ROW(0),   KINETRA_ROW(8),   KINETRA_ROW(16),  KINETRA_ROW(24),  KINETRA_ROW(32),  KINETRA_ROW(40),
    KINETRA_ROW(48),  KINETRA_ROW(56),  KINETRA_ROW(64),  KINETRA_ROW(72),  KINETRA_ROW(80),  KINETRA_ROW(88),
    KINETRA_ROW(96),  KINETRA_ROW(104), KINETRA_ROW(112), KINETRA_ROW(120), KINETRA_ROW(128), KINETRA_ROW(136),
    KINETRA_ROW(144), KINETRA_ROW(152), KINETRA_ROW(160), KINETRA_ROW(168), KINETRA_ROW(176), KINETRA_ROW(184),
    KINETRA_ROW(192), KINETRA_ROW(200), KINETRA_ROW(208), KINETRA_ROW(216), KINETRA_ROW(224), KINETRA_ROW(232),
    KINETRA_ROW(240), KINETRA_ROW(248),
#undef KINETRA_ROW
};

// Takes the length as given, so zero bytes inside the text are hashed too. With length 0 the text
// is not read and the result is 0.
uint32_t HashName(const char* text, size_t length)
{
    // Starting from all ones makes leading zero bytes count: a zero register would stay zero
    // through them.
    uint32_t r = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        r = Step(r, static_cast<uint8_t>(text[i]));
    return r ^ 0xFFFFFFFFu;
}

// Gives the same value as the other overload called with the text's length up to the zero. The
// text must not be null.
uint32_t HashName(const char* text)
{
    uint32_t r = 0xFFFFFFFFu;
    for (const char* p = text; *p != '\0'; ++p)
        r = Step(r, static_cast<uint8_t>(*p));
    return r ^ 0xFFFFFFFFu;
}

// Appending "A" and then "B" with '/' leaves the register where HashName("A/B") has it before its
// final complement, so ~state equals that hash.
uint32_t AppendHashWithSeparator(uint32_t state, const char* name, char separator)
{
    // The first component gets no separator, so a path does not begin with one.
    if (state != kEmptyPathState)
        state = Step(state, static_cast<uint8_t>(separator));
    for (const char* p = name; *p != '\0'; ++p)
        state = Step(state, static_cast<uint8_t>(*p));
    return state;
}

} // namespace kinetra
