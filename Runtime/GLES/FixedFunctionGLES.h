// Fixed-function emulation for the OpenGL ES devices: the key that condenses the render state of a draw
// without a GPU program, the texture combiner words, the GLSL text generators and the program object of
// a generated pair. The thread owning the GL context only.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

struct DeviceStateGLES20;
class UniformBufferSetGLES;

// Every byte starts as 0xFF (BuildFixedFunctionState), then the fields are written.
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
    kCombMulSub
};

void BuildFixedFunctionState(const DeviceStateGLES20& state, const int& fogMode, FixedFunctionStateGLES& key);
// glslVersion 200 (the 2.0 dialect) or 300.
std::string GenerateFixedFunctionVertexProgram(const FixedFunctionStateGLES& key, int glslVersion);
std::string GenerateFixedFunctionFragmentProgram(const FixedFunctionStateGLES& key, int glslVersion);
// part: 0 RGBA, 1 RGB, 2 alpha.
void EmitCombiner(std::ostream& out, int stage, uint32_t word, int part);
void EmitCombinerSource(std::ostream& out, int stage, int part, int operand, int source);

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

// Where a built-in value goes in a generated program: a uniform location or a member of a uniform block.
struct FixedFunctionUniformGLES
{
    int32_t kind = 0;  // 2 vector, 0 per-draw matrix, 3 matrix (BuiltinNameKind)
    int32_t index = 0; // into the device's built-in tables
    int32_t location = -1;
    uint32_t type = 0;        // GL type
    int32_t block = -1;       // index into blocks, -1 outside
    int32_t offset = 0;       // byte offset in the block
    float lastValue[16] = {}; // uniforms outside blocks: the value last written
    bool written = false;
};

struct FixedFunctionBlockGLES
{
    int32_t nameId = 0;
    int32_t size = 0;
    int32_t binding = 0;
};

// One linked pair of generated shaders (the shaders belong to the device's caches). Program id 0 when
// the link failed.
class FixedFunctionProgramGLES
{
public:
    FixedFunctionProgramGLES(uint32_t vertexShader, uint32_t fragmentShader);
    ~FixedFunctionProgramGLES();
    FixedFunctionProgramGLES(const FixedFunctionProgramGLES&) = delete;
    FixedFunctionProgramGLES& operator=(const FixedFunctionProgramGLES&) = delete;

    uint32_t GetProgram() const { return m_Program; }
    // Uses the program and writes the built-in vectors and matrices it declares. vectors: the device's
    // built-in vectors; perDrawMatrices: the per-draw matrices (16 floats each). With uniformBuffers the
    // block members go there (bindings reset first, then set again).
    void Apply(const float (*vectors)[4], const float (*perDrawMatrices)[16], UniformBufferSetGLES* uniformBuffers);
    bool HasPerDrawMatrix(int index) const;
    const std::vector<FixedFunctionBlockGLES>& GetBlocks() const { return m_Blocks; }

private:
    void Link();
    uint32_t m_Program = 0;
    uint32_t m_VertexShader;
    uint32_t m_FragmentShader;
    std::vector<FixedFunctionUniformGLES> m_Uniforms;
    std::vector<FixedFunctionBlockGLES> m_Blocks;
};

// Block name ids of the generated programs' uniform blocks ("_ffTransform", "_ffUVTransform"): a 14-bit
// hash of the name, so that a key with the size in its high half fits 32 bits.
int32_t FixedFunctionBlockNameId(const char* name);

// The current program through one cache (the device's record, or a process-wide one without a device).
void UseProgramCachedGLES(uint32_t program);
void InvalidateProgramCacheGLES();
