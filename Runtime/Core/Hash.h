// The published MurmurHash2 variants over little-endian words.
#pragma once

#include <cstddef>
#include <cstdint>

// 64-bit variant for 64-bit words.
uint64_t MurmurHash64A(const void* key, size_t length, uint64_t seed);
// 32-bit incremental variant that mixes the length in at the end.
uint32_t MurmurHash2A(const void* key, size_t length, uint32_t seed);
