// Decoding of the 32-bit words that store one fixed-function texture combiner stage (colour or alpha).
#pragma once

#include <cstdint>

// Bits 0-1 source 1, 2-7 modifier 1, 8-15 operation (bit 15 clear), 16-17 source 0, 18-23 modifier 0,
// 24-31 scale. With bit 15 set, bits 8-9 are source 2, bits 11-12 bits 1-2 of modifier 2 (whose bit 0 is 1)
// and bits 13-14 index the three-argument operations.
using TextureCombinerWord = uint32_t;

// Operation codes the GLES shader writer reads (codes above 9 are not handled there).
enum CombinerOperation
{
    kCombinerReplace = 0,
    kCombinerModulate = 1,
    kCombinerAdd = 2,
    kCombinerAddSigned = 3,
    kCombinerSubtract = 4,
    kCombinerLerp = 5,
    kCombinerDot3 = 6,
    kCombinerDot3RGBA = 7,
    kCombinerMultiplyAdd = 8,
    kCombinerMultiplySubtract = 9,
};

// Fills the operation, the three sources and modifiers and the scale; returns the word. With
// `threeArgumentFlag` 0 the three-argument index 2 decodes to 5 instead of 10.
TextureCombinerWord DecodeCombinerWord(TextureCombinerWord word, int& operation, int sources[3], int modifiers[3],
                                       int& scale, int threeArgumentFlag);
