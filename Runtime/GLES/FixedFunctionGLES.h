// Fixed-function emulation for the OpenGL ES devices: the key that condenses the render state of a draw
// without a GPU program, the texture combiner words, the GLSL text generators and the program object of
// a generated pair. The thread owning the GL context only.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/FixedFunctionKey.h"

struct DeviceStateGLES20;
class UniformBufferSetGLES;

void BuildFixedFunctionState(const DeviceStateGLES20& state, const int& fogMode, FixedFunctionStateGLES& key);
// glslVersion 200 (the 2.0 dialect) or 300.
std::string GenerateFixedFunctionVertexProgram(const FixedFunctionStateGLES& key, int glslVersion);
std::string GenerateFixedFunctionFragmentProgram(const FixedFunctionStateGLES& key, int glslVersion);
// part: 0 RGBA, 1 RGB, 2 alpha.
void EmitCombiner(std::ostream& out, int stage, uint32_t word, int part);
void EmitCombinerSource(std::ostream& out, int stage, int part, int operand, int source);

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
