// PNG and JPEG from memory into images and from images into memory, over libpng and libjpeg. Rows are
// stored bottom row first: the file's first (top) row goes to the destination's last row and back. Library
// errors end the call with false; nothing here ends the process or reads past the given bytes. Sizes from a
// file are checked against kMaxDecodedImageSize before anything is allocated for the pixels. Any thread that
// owns the images.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Textures/ImageView.h"

// The largest side a decoded picture may have (the largest texture side).
constexpr int32_t kMaxDecodedImageSize = 10000;

// Called once the picture's header is read: fills the view the rows go into, which must be at least the
// picture's size, in the decoder's format (RGB24 or RGBA32 for JPEG, ARGB32 for PNG). False stops the decode.
using ImageDecodeTarget = std::function<bool(int32_t width, int32_t height, ImageView& destination)>;

// JPEG with 1 (gray) or 3 components into RGB24 (gray repeated) or RGBA32 (alpha 255). False for anything the
// library refuses, other component counts and pictures larger than the limit; a file cut short decodes with the
// missing part filled (the memory source warns).
bool DecodeJPEGImage(const uint8_t* data, size_t size, TextureFormat format, const ImageDecodeTarget& target);
// PNG of any colour type and depth into ARGB32: 16-bit samples cut to their high byte, palettes and gray
// expanded, the transparency chunk as alpha, 0xFF alpha where the file has none, the file's gamma (if any)
// corrected to a screen gamma of 2.0. False without the 8-byte signature and for anything the library refuses.
bool DecodePNGImage(const uint8_t* data, size_t size, const ImageDecodeTarget& target);

// An RGB PNG for RGB24, RGB565 and BGR24 views, RGBA for every other format, zlib level 1. False for a view
// without pixels and when the library fails.
bool ConvertImageToPNGFile(const ImageView& image, std::vector<uint8_t>& out);
bool ConvertImageToPNGString(const ImageView& image, std::string& out);
// A baseline RGB JPEG of the quality (clamped to 0..100). False for a view without pixels and when the library
// fails; the output then holds what was written so far.
bool ConvertImageToJPGFile(const ImageView& image, std::vector<uint8_t>& out, int32_t quality);

// The picture shown for data that decodes as neither format: an 8 x 8 RGB24 red question mark on white,
// bottom row first (192 bytes).
const uint8_t* GetImageLoadPlaceholder();
constexpr int32_t kImageLoadPlaceholderSize = 8;
