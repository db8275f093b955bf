// The GPU program of the Metal device: a vertex or fragment function compiled at run time from Metal
// source ("metal_vs"/"metal_fs" texts of the shader translator, or generated fixed-function source), with
// fog variants made on demand by patching fog code into the kept source. Rendering thread only.
#pragma once

#include <string>
#include <vector>

#include "Platform/Metal/MetalKit.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

class MetalDeviceCore;
class GpuProgramParameterSet;

class GpuProgramMetal : public GpuProgram
{
public:
    explicit GpuProgramMetal(MetalDeviceCore& device);
    ~GpuProgramMetal() override;

    // Writes the set's constants from the parameter buffer into the current constant block, then binds the
    // set's textures.
    void ApplyGpuProgram(const GpuProgramParameterSet& params, const uint8_t* paramsBuffer) override;
    // Writes the set's constants from the built-in tables (vectors of 4 floats, matrices of 16).
    void ApplyBuiltinValues(const GpuProgramParameterSet& params, const float* builtinVectors,
                            const float* builtinMatrices);

    // A draw's property overrides (vectors and matrices into the constant block, converted by type;
    // textures bound to every sampler of their name). Entries that do not fit their values are skipped.
    void ApplyPropertyOverrides(const GpuProgramParameterSet& params,
                                const std::vector<MaterialPropertyBlock::Property>& properties,
                                const std::vector<float>& values);

    // The function a pipeline uses for a fog mode: a patched variant built on first request, or the plain
    // function when that variant failed.
    const mtl::Ref<mtl::Function>& GetFunctionForFog(int32_t fogMode);
    bool GetFunctionFromLibrary(const mtl::Library* library, const std::string& entryPoint, int slot);

    int32_t GetStage() const { return m_Stage; }
    const mtl::Ref<mtl::Function>& GetFunction(int slot) const { return m_Functions[slot]; }
    uint32_t FailedFogVariants() const { return m_FailedFogVariants; }
    const std::string& GetSource() const { return m_Source; }

    // Every Metal program has implementation kind 3.
    int32_t m_ImplementationKind = 3;
    // Given to pipeline descriptors when set; nothing sets it yet.
    std::string m_Label;

private:
    friend GpuProgramMetal* CreateGpuProgramMetal(MetalDeviceCore&, const std::string&);
    friend GpuProgramMetal* CreateGpuProgramMetalFromSource(MetalDeviceCore&, int32_t, const std::string&,
                                                            const std::string&);
    friend GpuProgramMetal* CreateGpuProgramMetalFromLibrary(MetalDeviceCore&, int32_t, const mtl::Library*,
                                                             const std::string&);
    void LoadSource(const std::string& text);
    void WriteValues(const GpuProgramParameterSet& params, const uint8_t** cursor, const float* builtinVectors,
                     const float* builtinMatrices);
    const mtl::Ref<mtl::Function>& BuildFogVariant(int32_t fogMode);

    MetalDeviceCore& m_Device;
    mtl::Ref<mtl::Function> m_Functions[4]; // 0 plain, 1 linear, 2 exponential, 3 exponential squared fog
    std::string m_Source;                   // the whole text with its 9-character header
    int32_t m_Stage = 2;                    // 1 vertex, 2 fragment
    uint32_t m_FailedFogVariants = 0;       // bit m: the variant of fog mode m failed
};

// A program from a translated text; returned even when compilation failed (then not supported).
GpuProgramMetal* CreateGpuProgramMetal(MetalDeviceCore& device, const std::string& text);
// A program of stage 1 or 2 from whole source or a compiled library; null on failure.
GpuProgramMetal* CreateGpuProgramMetalFromSource(MetalDeviceCore& device, int32_t stage, const std::string& source,
                                                 const std::string& entryPoint);
GpuProgramMetal* CreateGpuProgramMetalFromLibrary(MetalDeviceCore& device, int32_t stage, const mtl::Library* library,
                                                  const std::string& entryPoint);
// Makes "metal_vs"/"metal_fs" texts build on this device through the program-kind rules (CreateGpuProgramFromText
// with the Metal renderer); null removes the builder. Set by the device while it exists.
void RegisterGpuProgramMetalBuilder(MetalDeviceCore* device);
// Compiles on the device's Metal device; logs the error and the source line by line on failure.
mtl::Ref<mtl::Library> CompileLibrary(MetalDeviceCore& device, const std::string& text);

// Fog code patched into translated source; false when an anchor text is missing.
bool PatchVertexFog(std::string& text, int32_t fogMode);
bool PatchFragmentFog(std::string& text);
