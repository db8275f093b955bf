// Row functions of the image blitter: nearest copy, conversion (with or without nearest-point scaling) and
// bilinear sampling between integer pixel layouts, chosen once per blit by BuildRowBlitter.
#pragma once

#include <cstdint>

#include "Runtime/Textures/PixelLayout.h"

enum RowOpKind : int32_t
{
    RowOpScale = 1,
    RowOpConvert = 2,
    RowOpBilinear = 4,
};

// ((v >> right) << left) & mask; at most one shift is non-zero.
struct ChannelTransfer
{
    int32_t left = 0;
    int32_t right = 0;
    uint32_t mask = 0;
    uint32_t Apply(uint32_t v) const { return ((v >> right) << left) & mask; }
};

struct BlitRowJob
{
    uint8_t* dst = nullptr;
    const uint8_t* src = nullptr;
    // The source row below, for bilinear sampling; null stands for the source row itself.
    const uint8_t* nextSrc = nullptr;
    int32_t count = 0;
    // 16.16 fixed point: output pixel i samples source column (xStart + i * xStep) >> 16.
    uint32_t xStart = 0;
    uint32_t xStep = 0x10000;
    // 0..65535, the weight of the next source row.
    uint32_t yFraction = 0;
};

struct RowBlitter;
typedef void (*RowFunction)(const RowBlitter& blitter, const BlitRowJob& job);

struct RowBlitter
{
    // In the order R, G, B, A, L. Bilinear functions keep the channel's expansion shifts and restore mask.
    ChannelTransfer channel[5];
    uint32_t alphaFill = 0;
    PixelLayout dstLayout;
    PixelLayout srcLayout;
    int32_t kind = 0;
    // Null when the layouts cannot be blitted row by row (more than 32 bits per pixel).
    RowFunction row = nullptr;
};

// Kinds: RowOpScale (equal layouts, nearest), RowOpConvert, RowOpConvert | RowOpScale,
// RowOpBilinear | RowOpScale (equal layouts).
void BuildRowBlitter(RowBlitter& blitter, const PixelLayout& dst, const PixelLayout& src, int32_t kind);

// The top-aligned transfer from source mask s to destination mask d: the source field's highest bit lands on
// the destination's highest bit, lower bits truncated, no bit replication.
ChannelTransfer MakeTopAlignedTransfer(uint32_t d, uint32_t s);
