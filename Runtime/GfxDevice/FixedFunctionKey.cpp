// Combiner-word decoding and the orderings of the fixed-function program caches.
#include "Runtime/GfxDevice/FixedFunctionKey.h"

#include <tuple>

#include "Runtime/Log/Log.h"

// Unpacks texture-combiner words into operations and arguments, and orders fixed-function states
// for the program caches. The decoder reads the layout written by MakeCombinerWordGLES: 0x01010100
// is modulate, source 0 texture, source 1 previous, scale 1. Each ordering compares its own choice
// of fields first and turns to the shared per-stage comparison only when those are equal.
DecodedCombiner DecodeCombinerWord(uint32_t word, bool lerpFallback)
{
    DecodedCombiner d;
    d.sources[1] = int32_t(word & 3);
    d.operands[1] = int32_t((word >> 2) & 0x3F);
    d.sources[0] = int32_t((word >> 16) & 3);
    d.operands[0] = int32_t((word >> 18) & 0x3F);
    d.scale = word >> 24;
    d.operation = int32_t((word >> 8) & 0xFF);
    d.threeArguments = (word & 0x8000u) != 0;
    // Bit 15 is the top bit of the operation byte, so two-argument operations must stay below
    // 0x80. When it is set, bits 8 to 14 are read again as third argument and function, replacing
    // the operation set above.
    if (d.threeArguments)
    {
        const int function = int((word >> 13) & 3);
        if (function == 2)
        {
            if (lerpFallback)
                ErrorString("Combiner function not supported by OpenGLES, defaulting to LERP!");
            d.operation = lerpFallback ? kCombLerp : kCombUnsupported;
        }
        else
            d.operation = function == 1 ? kCombMulAdd : (function == 3 ? kCombMulSub : kCombLerp);
        d.sources[2] = int32_t((word >> 8) & 3);
        // Bit 0 is always set, so the result is odd: bit 11 alone gives 3, both bits give 7.
        d.operands[2] = 1 + 2 * int32_t((word >> 11) & 1) + 4 * int32_t((word >> 12) & 1);
    }
    return d;
}

namespace
{
// The stage fields every cache compares after its own fields.
bool StagesLess(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b)
{
    // Callers have already found the stage counts equal, so a's count serves both. Slots past it
    // are ignored, and equal stages give false, as a strict ordering requires.
    for (int i = 0; i < a.stageCount && i < 8; ++i)
    {
        const auto ka = std::make_tuple(a.texGenModes[i], a.colorCombiners[i], a.alphaCombiners[i]);
        const auto kb = std::make_tuple(b.texGenModes[i], b.colorCombiners[i], b.alphaCombiners[i]);
        if (ka != kb)
            return ka < kb;
    }
    return false;
}
} // namespace

bool FixedFunctionProgramLess::operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const
{
    const auto ka = std::make_tuple(a.lightTypes, a.texCoordTransforms, a.cubeMapStages, a.stageCount, a.lightCount,
                                    a.fogMode, a.alphaTestFunction, a.flags);
    const auto kb = std::make_tuple(b.lightTypes, b.texCoordTransforms, b.cubeMapStages, b.stageCount, b.lightCount,
                                    b.fogMode, b.alphaTestFunction, b.flags);
    return ka != kb ? ka < kb : StagesLess(a, b);
}

// Leaves out alphaTestFunction, so states differing only there count as the same key.
bool FixedFunctionVertexLess::operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const
{
    const auto ka = std::make_tuple(a.lightTypes, a.texCoordTransforms, a.cubeMapStages, a.stageCount, a.lightCount,
                                    a.fogMode, a.flags);
    const auto kb = std::make_tuple(b.lightTypes, b.texCoordTransforms, b.cubeMapStages, b.stageCount, b.lightCount,
                                    b.fogMode, b.flags);
    return ka != kb ? ka < kb : StagesLess(a, b);
}

// Lights, coordinate transforms and flags are left out, so states differing only in those share an
// entry.
bool FixedFunctionFragmentLess::operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const
{
    const auto ka = std::make_tuple(a.cubeMapStages, a.stageCount, a.fogMode, a.alphaTestFunction);
    const auto kb = std::make_tuple(b.cubeMapStages, b.stageCount, b.fogMode, b.alphaTestFunction);
    return ka != kb ? ka < kb : StagesLess(a, b);
}
