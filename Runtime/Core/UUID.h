// Unique identifiers (random UUIDs) and their 32-digit text form, used for temporary folder names
// and identifier texts.
#pragma once

#include <array>
#include <cstdint>
#include <string>

using UUIDBytes = std::array<uint8_t, 16>;

// 16 bytes of a random (version 4) UUID. Any thread.
UUIDBytes GenerateUUID();
// 32 lowercase hex digits: the bytes as four 32-bit little-endian words, each most significant digit
// first (so the bytes of each group of four appear reversed).
std::string FormatUUIDText(const UUIDBytes& uuid);
// FormatUUIDText of a new GenerateUUID.
std::string GenerateUUIDText();
