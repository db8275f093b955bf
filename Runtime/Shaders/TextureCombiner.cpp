// Texture combiner word decoding.
#include "Runtime/Shaders/TextureCombiner.h"

namespace
{
// Indexed by bits 13-14 of a word whose bit 15 is set; the entries are operation codes, and index
// 2 holds 10, one above the codes named in CombinerOperation.
const int kThreeArgumentOperations[4] = {5, 8, 10, 9};
}

TextureCombinerWord DecodeCombinerWord(TextureCombinerWord word, int& operation, int sources[3], int modifiers[3],
                                       int& scale, int threeArgumentFlag)
{
    sources[0] = static_cast<int>((word >> 16) & 0x3);
    modifiers[0] = static_cast<int>((word >> 18) & 0x3F);
    sources[1] = static_cast<int>(word & 0x3);
    modifiers[1] = static_cast<int>((word >> 2) & 0x3F);
    scale = static_cast<int>((word >> 24) & 0xFF);
    if (word & 0x8000)
    {
        sources[2] = static_cast<int>((word >> 8) & 0x3);
        // Two stored bits become bits 1-2 above a fixed 1, so only 1, 3, 5 or 7 comes out: word
        // 0xD000 holds 2 there and gives 5.
        modifiers[2] = static_cast<int>(((word >> 11) & 0x3) << 1) | 1;
        const int index = static_cast<int>((word >> 13) & 0x3);
        operation = (index == 2 && threeArgumentFlag == 0) ? 5 : kThreeArgumentOperations[index];
    }
    else
    {
        operation = static_cast<int>((word >> 8) & 0xFF);
        sources[2] = 0;
        modifiers[2] = 0;
    }
    return word;
}
