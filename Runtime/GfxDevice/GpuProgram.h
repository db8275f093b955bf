// GPU program base classes, the output of program creation, and the rule that picks a program
// implementation from the header of its text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GpuProgramParameterSet;
struct VertexChannelBindings;

enum GpuProgramType : int32_t
{
    kShaderTypeNone = -1,
    kShaderTypeMetalVertex = 1,
    kShaderTypeMetalFragment = 2,
    kShaderTypeGLSLLinked = 6,
};

class GpuProgram
{
public:
    GpuProgram() = default;
    virtual ~GpuProgram() = default;
    GpuProgram(const GpuProgram&) = delete;
    GpuProgram& operator=(const GpuProgram&) = delete;

    // Binds the program and uploads its values.
    virtual void ApplyGpuProgram(const GpuProgramParameterSet& params, const uint8_t* paramsBuffer) = 0;
    virtual bool IsSupported() const { return !m_NotSupported; }

    int32_t GetProgramType() const { return m_ProgramType; }
    int32_t GetProgramLevel() const { return m_ProgramLevel; }

    int32_t m_ProgramType = kShaderTypeNone;
    // Creators set it while building and clear it on success.
    bool m_NotSupported = false;
    bool m_SecondFlag = false;
    int32_t m_ProgramLevel = 0;
};

class GpuProgramGL : public GpuProgram
{
public:
    GpuProgramGL() = default;
    ~GpuProgramGL() override = default;
    const std::string& GetSourceText() const { return m_SourceText; }

    std::string m_SourceText;
    int32_t m_Word0 = 0;
    int32_t m_Word1 = 0;
};

// One error of a shader's error list.
struct ShaderError
{
    std::string message;
    int32_t line = -1;
};

struct CreateGpuProgramOutput
{
    uint32_t flags = 0;
    // Each created on demand.
    std::unique_ptr<GpuProgramParameterSet> params;
    std::unique_ptr<std::vector<ShaderError>> errors;
    std::unique_ptr<VertexChannelBindings> channels;

    CreateGpuProgramOutput();
    ~CreateGpuProgramOutput();
    GpuProgramParameterSet& CreateParams();
    std::vector<ShaderError>& CreateErrors();
    VertexChannelBindings& CreateChannels();
};

// Program families a back end can build from text.
enum GpuProgramFamily : int32_t
{
    kGpuProgramFamilyGLES = 0,  // text after "!!GLES3" / "!!GLES"; language level 2 or 3 in `level`
    kGpuProgramFamilyMetal = 1, // the whole "metal_vs" / "metal_fs" text
    kGpuProgramFamilyCount = 2,
};
// A back end's program builder; returns null when it cannot build the program.
typedef GpuProgram* (*GpuProgramBuilder)(const std::string& text, int32_t level, CreateGpuProgramOutput& output);
void RegisterGpuProgramBuilder(int32_t family, GpuProgramBuilder builder);

// The header rules for the renderer given: null for texts not meant for it, with the messages and errors
// of those rules.
GpuProgram* CreateGpuProgramFromText(const std::string& text, CreateGpuProgramOutput& output, int32_t renderer);
// The same rules on the renderer of GetGfxDevice, as the shader loader asks before keeping a sub-shader.
bool IsProgramForCurrentRenderer(const char* text);
bool IsProgramForRenderer(const char* text, int32_t renderer);
