// Hand-written WAV file bytes for the audio tests.
#pragma once

#include <cstdint>
#include <vector>

// A mono 16-bit PCM WAV file of the samples.
inline std::vector<uint8_t> MonoWav16(uint32_t rate, const std::vector<int16_t>& samples)
{
    const uint32_t bytes = uint32_t(samples.size() * 2);
    // Sized once and written through a pointer: the tests build clips of a second or more for every case.
    std::vector<uint8_t> b(44 + size_t(bytes));
    uint8_t* p = b.data();
    auto put = [&](const char* text)
    {
        for (int i = 0; i < 4; ++i)
            *p++ = uint8_t(text[i]);
    };
    auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            *p++ = uint8_t(v >> (8 * i));
    };
    auto put16 = [&](uint16_t v)
    {
        *p++ = uint8_t(v);
        *p++ = uint8_t(v >> 8);
    };
    put("RIFF");
    put32(36 + bytes);
    put("WAVE");
    put("fmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    put("data");
    put32(bytes);
    for (int16_t s : samples)
        put16(uint16_t(s));
    return b;
}
