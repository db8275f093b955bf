// Program creation from text: the header that names the language decides which builder runs.
#include "Runtime/GfxDevice/GpuProgram.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Log/Log.h"

namespace
{
GpuProgramBuilder gBuilders[kGpuProgramFamilyCount] = {};

const char* const kNoneHeaders[] = {"!!ARBvp1.0", "3.0-!!ARBvp1.0", "!!ARBfp1.0", "3.0-!!ARBfp1.0", "!!GLSL"};
const char* const kOtherPlatformHeaders[] = {
    "vs_1_1",      "vs_2_0", "vs_3_0",  "ps_2_0",     "ps_3_0",     "vs_4_0_level_9", "ps_4_0_level_9", "vs_dx11",
    "vs_4_0",      "vs_5_0", "ps_dx11", "ps_4_0",     "ps_5_0",     "gs_4_0",         "gs_5_0",         "hs_5_0",
    "ds_5_0",      "vs_360", "ps_360",  "sce_vp_rsx", "sce_fp_rsx", "agal_vs",        "agal_ps",        "sce_vp_psp2",
    "sce_fp_psp2", "sce_vs", "sce_ps",  "sce_hs",     "sce_ds",     "sce_gs",
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

template <size_t N>
bool StartsWithAny(const char* text, const char* const (&prefixes)[N])
{
    for (const char* prefix : prefixes)
        if (StartsWith(text, prefix))
            return true;
    return false;
}

enum HeaderKind
{
    kHeaderNone, // rejected everywhere
    kHeaderGLES3,
    kHeaderGLES,
    kHeaderATI,
    kHeaderMetal,
    kHeaderError, // "!!error"
    kHeaderEmpty,
    kHeaderUnknown,
};

HeaderKind ClassifyHeader(const char* text)
{
    if (StartsWithAny(text, kNoneHeaders))
        return kHeaderNone;
    if (StartsWith(text, "!!GLES3"))
        return kHeaderGLES3;
    if (StartsWith(text, "!!GLES"))
        return kHeaderGLES;
    if (StartsWith(text, "!!ATIfs1.0"))
        return kHeaderATI;
    if (StartsWithAny(text, kOtherPlatformHeaders))
        return kHeaderNone;
    if (StartsWith(text, "metal_vs") || StartsWith(text, "metal_fs"))
        return kHeaderMetal;
    if (std::strcmp(text, "!!error") == 0)
        return kHeaderError;
    if (text[0] == '\0')
        return kHeaderEmpty;
    return kHeaderUnknown;
}

const char* const kATIMessage = "@TODO: found ATIfs1.0 shader; those are not supported anymore\n";

GpuProgram* Build(int32_t family, const std::string& text, int32_t level, CreateGpuProgramOutput& output)
{
    GpuProgramBuilder builder = gBuilders[family];
    return builder ? builder(text, level, output) : nullptr;
}
} // namespace

CreateGpuProgramOutput::CreateGpuProgramOutput() = default;
CreateGpuProgramOutput::~CreateGpuProgramOutput() = default;

GpuProgramParameterSet& CreateGpuProgramOutput::CreateParams()
{
    if (!params)
        params.reset(new GpuProgramParameterSet());
    return *params;
}

std::vector<ShaderError>& CreateGpuProgramOutput::CreateErrors()
{
    if (!errors)
        errors.reset(new std::vector<ShaderError>());
    return *errors;
}

VertexChannelBindings& CreateGpuProgramOutput::CreateChannels()
{
    if (!channels)
        channels.reset(new VertexChannelBindings());
    return *channels;
}

void RegisterGpuProgramBuilder(int32_t family, GpuProgramBuilder builder)
{
    if (family >= 0 && family < kGpuProgramFamilyCount)
        gBuilders[family] = builder;
}

GpuProgram* CreateGpuProgramFromText(const std::string& source, CreateGpuProgramOutput& output, int32_t renderer)
{
    const char* text = source.c_str();
    switch (ClassifyHeader(text))
    {
    case kHeaderNone:
        return nullptr;
    case kHeaderGLES3:
        if (renderer != kGfxRendererOpenGLES30)
            return nullptr;
        return Build(kGpuProgramFamilyGLES, source.substr(7), 3, output);
    case kHeaderGLES:
        if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES20Alt)
            return nullptr;
        return Build(kGpuProgramFamilyGLES, source.substr(6), 2, output);
    case kHeaderATI:
        LogToConsole("%s", kATIMessage);
        return nullptr;
    case kHeaderMetal:
        if (renderer != kGfxRendererMetal)
            return nullptr;
        return Build(kGpuProgramFamilyMetal, source, 0, output);
    case kHeaderError:
        LogToConsole("Shader had programs with errors, disabling subshader\n");
        return nullptr;
    case kHeaderEmpty:
        output.CreateErrors().push_back(ShaderError{"Empty program string", -1});
        return nullptr;
    case kHeaderUnknown:
    default:
        output.CreateErrors().push_back(
            ShaderError{"Unrecognized program string: " + source.substr(0, 10) + " ...", -1});
        return nullptr;
    }
}

bool IsProgramForRenderer(const char* text, int32_t renderer)
{
    if (renderer == kGfxRendererNull)
        return true;
    if (!text)
        return true;
    switch (ClassifyHeader(text))
    {
    case kHeaderNone:
        return false;
    case kHeaderATI:
        LogToConsole("%s", kATIMessage);
        return false;
    case kHeaderGLES3:
        return renderer == kGfxRendererOpenGLES30;
    case kHeaderGLES:
        return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt;
    case kHeaderMetal:
        return renderer == kGfxRendererMetal;
    default:
        return true;
    }
}

bool IsProgramForCurrentRenderer(const char* text)
{
    // Without a device no renderer is chosen: every program is accepted, as for renderer 4.
    return IsProgramForRenderer(text, IsGfxDevice() ? GetGfxDevice().GetRenderer() : kGfxRendererNull);
}
