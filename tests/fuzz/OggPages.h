// Ogg pages' checksums made right for the fuzz targets over Ogg files (the movie and its sound): a page with
// a wrong checksum is skipped by the readers, so without this nearly every changed byte only fails the page
// check and never reaches the parsers behind it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Writes the checksum (CRC-32 of polynomial 0x04C11DB7, not reflected, starting from 0, over the page with
// its checksum field zeroed) into the whole page that starts at `at`.
void ResealOggPage(std::vector<uint8_t>& bytes, size_t at);
// The input with every whole page found in it ("OggS" and a header and segments that fit) resealed.
std::vector<uint8_t> ResealedOggPages(const uint8_t* data, size_t size);
