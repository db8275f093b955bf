// Software decoding of compressed texture data the device cannot sample, into 8-bit RGBA (R, G, B, A bytes,
// rows of destination width pixels, no padding). Caller's thread, no shared state.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Textures/TextureFormat.h"

// PVRTC 2 bpp (30, 31) and 4 bpp (32, 33), RGB and RGBA decoded alike: width x height pixels of a
// power-of-two image, written in rows of destinationWidth pixels; pixels outside destinationWidth x
// destinationHeight are not written. A size that is not a power of two fails with an error.
// ETC2 RGB (45), ETC2 with punch-through alpha (46) and ETC2 RGBA with EAC alpha (47): decodes the
// ceil(width / 4) x ceil(height / 4) blocks in row-major order and writes only the pixels inside
// destinationWidth x destinationHeight. A source shorter than its blocks fails with an error and nothing is
// written. Every other format returns false without a message and writes nothing.
bool DecompressTextureData(TextureFormat format, int32_t width, int32_t height, const uint8_t* source,
                           size_t sourceSize, int32_t destinationWidth, int32_t destinationHeight,
                           uint8_t* destination);
