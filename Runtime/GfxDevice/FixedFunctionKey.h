// The fixed-function key shared by the devices that emulate fixed-function state with generated programs
// (OpenGL ES and Metal): the record that condenses a draw's render state without a GPU program, the
// texture-combiner word with its decoding, and the orderings of the generated-program caches.
#pragma once

#include <cstdint>

// Every byte starts as 0xFF on OpenGL ES (BuildFixedFunctionState) and as 0 on Metal, then the fields are
// written.
struct FixedFunctionStateGLES
{
    uint32_t colorCombiners[8];
    uint32_t alphaCombiners[8];
    uint32_t texGenModes[8];
    uint32_t lightTypes;         // a nibble per light: 0 spot, 1 directional, other point; 0xF absent
    uint32_t texCoordTransforms; // bit 2i matrix applied, bit 2i+1 projected
    uint16_t flags;
    uint8_t cubeMapStages;
    uint8_t stageCount;
    uint8_t lightCount;
    uint8_t fogMode; // 0 none, 1 linear, 2 exp, 3 exp2
    uint8_t alphaTestFunction;
};

enum FixedFunctionFlagsGLES : uint16_t
{
    kFFLighting = 1 << 0,
    kFFSeparateSpecular = 1 << 1,
    kFFAllLightsDirectional = 1 << 2,
    kFFPoints = 1 << 3,
    kFFNoVertexColor = 1 << 4,
    kFFColorMaterialAmbientDiffuse = 1 << 5,
    kFFColorMaterialEmission = 1 << 6,
    kFFNormalsPresent = 1 << 8, // Metal only
};

// Texture-coordinate generation modes of a unit.
enum TexGenModeGLES : int32_t
{
    kTexGenNone = 0,
    kTexGenSphereMap = 1,
    kTexGenObject = 2,
    kTexGenEyeLinear = 3,
    kTexGenCubeReflect = 4,
    kTexGenCubeNormal = 5,
};

// Combiner word fields (two-argument form).
inline uint32_t MakeCombinerWordGLES(uint32_t op, uint32_t src0, uint32_t operand0, uint32_t src1, uint32_t operand1,
                                     uint32_t scale = 1)
{
    return (src1 & 3) | ((operand1 & 0x3F) << 2) | ((op & 0xFF) << 8) | ((src0 & 3) << 16) | ((operand0 & 0x3F) << 18) |
           ((scale & 0xFF) << 24);
}
enum CombinerSourceGLES : uint32_t
{
    kCombSrcPrevious = 0,
    kCombSrcTexture = 1,
    kCombSrcConstant = 2,
    kCombSrcPrimary = 3
};
enum CombinerOperandGLES : uint32_t
{
    kCombOperandColor = 0,
    kCombOperandAlpha = 1,
    kCombOperandOneMinusColor = 2,
    kCombOperandOneMinusAlpha = 3
};
enum CombinerOperationGLES : uint32_t
{
    kCombReplace = 0,
    kCombModulate,
    kCombAdd,
    kCombAddSigned,
    kCombSubtract,
    kCombLerp,
    kCombDot3,
    kCombDot3RGBA,
    kCombMulAdd,
    kCombMulSub,
    kCombUnsupported, // the three-argument function 2 where no fallback is wanted
};

// A combiner word split into its operation, three arguments (source and operand) and scale.
struct DecodedCombiner
{
    int32_t operation = 0;
    int32_t sources[3] = {0, 0, 0};
    int32_t operands[3] = {0, 0, 0};
    uint32_t scale = 1;
    bool threeArguments = false;
};

// The three-argument function 2 becomes lerp when lerpFallback is set (OpenGL ES, which warns), else
// kCombUnsupported.
DecodedCombiner DecodeCombinerWord(uint32_t word, bool lerpFallback);

// Orderings of the three caches (fields in their listed order, then each stage's mode, colour and alpha word).
struct FixedFunctionProgramLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
struct FixedFunctionVertexLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
struct FixedFunctionFragmentLess
{
    bool operator()(const FixedFunctionStateGLES& a, const FixedFunctionStateGLES& b) const;
};
