// Hand-written WAV file bytes for the audio tests.
#pragma once

#include <cstdint>
#include <vector>

// A mono 16-bit PCM WAV file of the samples.
inline std::vector<uint8_t> MonoWav16(uint32_t rate, const std::vector<int16_t>& samples)
{
    std::vector<uint8_t> b;
    auto put32 = [&](uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto put16 = [&](uint16_t v)
    {
        b.push_back(uint8_t(v));
        b.push_back(uint8_t(v >> 8));
    };
    const uint32_t bytes = uint32_t(samples.size() * 2);
    b.insert(b.end(), {'R', 'I', 'F', 'F'});
    put32(36 + bytes);
    b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(rate);
    put32(rate * 2);
    put16(2);
    put16(16);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    put32(bytes);
    for (int16_t s : samples)
        put16(uint16_t(s));
    return b;
}
