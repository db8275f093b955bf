// The GPU program of the OpenGL ES devices: one GLSL text with a vertex and a fragment section, linked
// with the engine's attribute locations, its uniforms scanned into the parameter set (samplers get their
// units in the order GL lists them), and its values written through a cache of the last value of each
// uniform location; members of uniform blocks (OpenGL ES 3.0) are written into the device's uniform
// buffers. Fog variants are built on request. The thread owning the GL context only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GLES/GlslProgramGLES.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

// The last value written to each uniform location (16-byte slots); a new cache holds 0xFF bytes so that
// the first write of each location reaches GL.
struct UniformValueCache
{
    float* slots = nullptr; // owned; slotCount x 4 floats
    uint32_t slotCount = 0;
};
void AllocateUniformCache(UniformValueCache& cache, const GpuProgramParameterSet& params, int extraLocationA,
                          int extraLocationB);
void FreeUniformCache(UniformValueCache& cache);
// N floats (1-4) to the location unless the slot already holds them bit for bit; integer parameters go
// through glUniformNiv (values truncated toward zero). Locations outside the cache are written uncached.
void SetUniformCached(UniformValueCache& cache, int components, bool isInteger, int location, const float* value);

class UniformBufferSetGLES;

// The engine property an older lighting-interface uniform stands for ("_glesLightSource[2].position" is
// "vorna_LightPosition2", "_glesLightModel.ambient" "glstate_lightmodel_ambient"); null for other names.
const char* LookupBuiltinUniformName(const std::string& name);
// Adds every uniform of a linked program to the parameter set (vectors, 3 x 3 and 4 x 4 matrices, arrays
// element by element, samplers with their units when assignSamplers), under the engine property names of
// the renaming table. With uniform blocks (OpenGL ES 3.0) block i of a fresh set becomes constant buffer i
// at binding point i, and its members are added to it at their byte offsets.
void ScanProgramUniforms(uint32_t program, GpuProgramParameterSet& params, SortedPropertySet* used,
                         bool assignSamplers);
// After a link: binds the program, scans its uniforms with sampler units and declares every constant
// buffer of the set to the real device (SetConstantBufferInfo).
void InitProgramParameters(uint32_t program, GpuProgramParameterSet& params, SortedPropertySet* used);
// The position of the constant buffer named nameId in the set, -1 when absent.
int FindConstantBufferPosition(const GpuProgramParameterSet& params, int32_t nameId);
// Writes bytes at offset of constant buffer `position` of the set into the device's uniform buffer of that
// block (bound at the block's binding point); nothing when the device has not declared the block.
void WriteBlockValue(UniformBufferSetGLES& uniformBuffers, const GpuProgramParameterSet& params, int position,
                     int32_t offset, const void* data, int32_t bytes);
// A matrix uniform from the first `count` floats of a column-major 4 x 4 (identity beyond them): rows 3
// uploads its upper-left 3 x 3, any other a 4 x 4.
void UploadMatrixUniform(int location, int rows, const float* floats, int count);
// Writes the set's value parameters: from the value buffer at *cursor (which moves on), or without a
// cursor from the device's built-in tables.
void ApplyUniformValues(UniformValueCache& cache, const GpuProgramParameterSet& params, const float* builtinValues,
                        const uint8_t** cursor);

class GlslGpuProgramGLES : public GpuProgramGL
{
public:
    GlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output);
    ~GlslGpuProgramGLES() override;

    void ApplyGpuProgram(const GpuProgramParameterSet&, const uint8_t*) override {}
    // Builds the variant of fog mode 1-3 on first request into `params` (the set the caller keeps for that
    // mode); answers fogMode when the variant exists, 0 otherwise (failed patch or link, marked failed).
    int GetFogVariant(int fogMode, GpuProgramParameterSet& params, VertexChannelBindings& channels);
    // Binds the variant of the device's fog mode (variant 0 while that one is not made), writes the values
    // of the buffer (values, then one TextureBinding per texture parameter) and, in a fog variant, the fog
    // colour and parameters; answers the variant used, -1 when the program failed to build. Values of
    // constant buffers go into uniformBuffers (skipped without one); the caller uploads them
    // (UploadAndBind) once the draw's built-in values are written too.
    int ApplyGLES(const GpuProgramParameterSet& params, const uint8_t* valueBuffer,
                  UniformBufferSetGLES* uniformBuffers = nullptr);
    // The per-draw property overrides (SetMaterialProperties) on the variant ApplyGLES bound: vectors and
    // floats through the variant's cache, matrices directly; names the program lacks, entries of another
    // kind than the uniform and entries reaching past the values are skipped.
    void ApplyPropertyOverrides(const GpuProgramParameterSet& params, int variant,
                                const std::vector<MaterialPropertyBlock::Property>& properties,
                                const std::vector<float>& values);
    uint32_t GetGLProgram(int variant = 0) const { return m_Variants[variant].program; }

private:
    GlslVariantGLES m_Variants[4];
    GlslProgramTextsGLES m_Texts;
    UniformValueCache m_Caches[4];
    int32_t m_FogParamsLocation[4] = {-1, -1, -1, -1};
    int32_t m_FogColorLocation[4] = {-1, -1, -1, -1};
    bool m_FogFailed[4] = {false, false, false, false};
};

// Registers the builder of "!!GLES" and "!!GLES3" texts (the devices call it when they are created).
void RegisterGlslGpuProgramBuilderGLES();
