// GLSL GPU programs of the OpenGL ES devices: creation, the uniform scan, cached uniform writes and apply.
#include "Runtime/GLES/GlslGpuProgramGLES.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/ShaderFogPatching.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
const int32_t kParamTypeFloat = 0, kParamTypeInt = 1, kParamTypeBool = 2;

struct UniformKind
{
    int kind; // 0 skip, 1 vector, 2 matrix, 3 texture
    int type;
    int dimension;
};

UniformKind KindOf(GLenum type)
{
    switch (type)
    {
    case GL_FLOAT:
        return {1, kParamTypeFloat, 1};
    case GL_FLOAT_VEC2:
        return {1, kParamTypeFloat, 2};
    case GL_FLOAT_VEC3:
        return {1, kParamTypeFloat, 3};
    case GL_FLOAT_VEC4:
        return {1, kParamTypeFloat, 4};
    case GL_INT:
        return {1, kParamTypeInt, 1};
    case GL_INT_VEC2:
        return {1, kParamTypeInt, 2};
    case GL_INT_VEC3:
        return {1, kParamTypeInt, 3};
    case GL_INT_VEC4:
        return {1, kParamTypeInt, 4};
    case GL_BOOL:
        return {1, kParamTypeBool, 1};
    case GL_BOOL_VEC2:
        return {1, kParamTypeBool, 2};
    case GL_BOOL_VEC3:
        return {1, kParamTypeBool, 3};
    case GL_BOOL_VEC4:
        return {1, kParamTypeBool, 4};
    case GL_FLOAT_MAT3:
        return {2, kParamTypeFloat, 3};
    case GL_FLOAT_MAT4:
        return {2, kParamTypeFloat, 4};
    case GL_SAMPLER_2D:
        return {3, 0, 2};
    case 0x8B62 /* GL_SAMPLER_2D_SHADOW */:
        return {3, 0, 2};
    case 0x8B5F /* GL_SAMPLER_3D */:
        return {3, 0, 3};
    case GL_SAMPLER_CUBE:
        return {3, 0, 4};
    case 0x8DC5 /* GL_SAMPLER_CUBE_SHADOW */:
        return {3, 0, 4};
    default:
        return {0, 0, 0};
    }
}

GpuProgram* BuildGlslProgram(const std::string& text, int32_t, CreateGpuProgramOutput& output)
{
    return new GlslGpuProgramGLES(text, output);
}
} // namespace

void AllocateUniformCache(UniformValueCache& cache, const GpuProgramParameterSet& params, int extraLocationA,
                          int extraLocationB)
{
    FreeUniformCache(cache);
    int highest = std::max(extraLocationA, extraLocationB);
    for (const GpuProgramParameterSet::ValueParameter& p : params.GetValueParams())
        if (p.m_RowCount == 1)
            highest = std::max(highest, p.m_Index + std::max(p.m_ArraySize, 1) - 1);
    highest = std::max(highest, params.GetBuiltinParams().vec[0].gpuIndex);
    cache.slotCount = uint32_t(highest + 1);
    cache.slots = static_cast<float*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), cache.slotCount * 16, 16));
    std::memset(cache.slots, 0xFF, cache.slotCount * 16);
}

void FreeUniformCache(UniformValueCache& cache)
{
    if (cache.slots != nullptr)
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), cache.slots);
    cache.slots = nullptr;
    cache.slotCount = 0;
}

void SetUniformCached(UniformValueCache& cache, int components, bool isInteger, int location, const float* value)
{
    if (location < 0)
        return;
    if (uint32_t(location) < cache.slotCount)
    {
        float* slot = cache.slots + 4 * size_t(location);
        if (std::memcmp(slot, value, sizeof(float) * size_t(components)) == 0)
            return;
        std::memcpy(slot, value, sizeof(float) * size_t(components));
    }
    if (isInteger)
    {
        const GLint v[4] = {GLint(value[0]), components > 1 ? GLint(value[1]) : 0, components > 2 ? GLint(value[2]) : 0,
                            components > 3 ? GLint(value[3]) : 0};
        switch (components)
        {
        case 1:
            glUniform1iv(location, 1, v);
            break;
        case 2:
            glUniform2iv(location, 1, v);
            break;
        case 3:
            glUniform3iv(location, 1, v);
            break;
        default:
            glUniform4iv(location, 1, v);
            break;
        }
        return;
    }
    switch (components)
    {
    case 1:
        glUniform1fv(location, 1, value);
        break;
    case 2:
        glUniform2fv(location, 1, value);
        break;
    case 3:
        glUniform3fv(location, 1, value);
        break;
    default:
        glUniform4fv(location, 1, value);
        break;
    }
}

void ScanProgramUniforms(uint32_t program, GpuProgramParameterSet& params, SortedPropertySet* used, bool assignSamplers)
{
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int units = int(params.GetTextureParams().size());
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        std::string uniform = name;
        if (uniform == "_vorna_FogParams" || uniform == "_vorna_FogColor" || uniform.rfind("gl_", 0) == 0)
            continue;
        const UniformKind kind = KindOf(type);
        if (kind.kind == 0)
            continue;
        // Arrays: "name[0]" is looked up element by element as "name[k]" and added as "namek".
        std::string base = uniform;
        size_t element = std::string::npos;
        if (base.size() >= 4 && base.compare(base.size() - 3, 3, "[0]") == 0)
        {
            element = base.size() - 3;
            base.erase(element);
        }
        else if (size > 1)
            element = base.size();
        if (size > 99)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            size = 99;
        }
        const int elements = std::max(size, 1);
        for (int k = 0; k < (elements > 1 ? elements : 1); ++k)
        {
            std::string lookup = uniform, added = uniform;
            if (elements > 1)
            {
                lookup = base + "[" + std::to_string(k) + "]";
                added = base + std::to_string(k);
            }
            else if (element != std::string::npos && element == base.size())
                added = base + "0";
            const GLint location = glGetUniformLocation(program, lookup.c_str());
            if (location < 0)
                continue;
            if (kind.kind == 1)
                params.AddVectorParam(location, kind.type, kind.dimension, added.c_str(), -1, used);
            else if (kind.kind == 2)
                params.AddMatrixParam(location, kind.type, added.c_str(), kind.dimension, kind.dimension, -1, used);
            else if (assignSamplers)
            {
                glUniform1i(location, units);
                params.AddTextureParam(units, -1, added.c_str(), kind.dimension, used);
                ++units;
            }
        }
    }
}

void ApplyUniformValues(UniformValueCache& cache, const GpuProgramParameterSet& params, const float* builtinValues,
                        const uint8_t** cursor)
{
    for (const GpuProgramParameterSet::ValueParameter& p : params.GetValueParams())
    {
        if (p.m_RowCount == 1)
        {
            float value[4] = {0, 0, 0, 0};
            if (cursor != nullptr)
            {
                std::memcpy(value, *cursor, 16);
                *cursor += 16;
            }
            else if (builtinValues != nullptr)
                std::memcpy(value, builtinValues + 4 * size_t(GetPropertyIdIndex(p.m_Name)), 16);
            SetUniformCached(cache, std::clamp<int>(p.m_ColCount, 1, 4), p.m_Type == kParamTypeInt, p.m_Index, value);
            continue;
        }
        const float* matrix = nullptr;
        if (cursor != nullptr)
        {
            int32_t floats = 0;
            std::memcpy(&floats, *cursor, 4);
            matrix = reinterpret_cast<const float*>(*cursor + 4);
            *cursor += 4 + 4 * size_t(std::max(floats, 0));
        }
        if (matrix == nullptr)
            continue;
        float m[16];
        std::memcpy(m, matrix, 64);
        if (p.m_RowCount == 3)
        {
            const float upper[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
            glUniformMatrix3fv(p.m_Index, 1, GL_FALSE, upper);
        }
        else
            glUniformMatrix4fv(p.m_Index, 1, GL_FALSE, m);
    }
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output)
{
    m_ProgramType = kShaderTypeGLSLLinked;
    m_NotSupported = true;
    GpuProgramParameterSet& params = output.CreateParams();
    VertexChannelBindings& channels = output.CreateChannels();
    if (!CreateGlslProgramGLES(source, channels, m_Variants[0], m_Texts, "GLSL"))
        return;
    m_SourceText = m_Texts.fragment;
    UseProgramCachedGLES(m_Variants[0].program);
    ScanProgramUniforms(m_Variants[0].program, params, nullptr, true);
    params.MakeReady();
    AllocateUniformCache(m_Caches[0], params, -1, -1);
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    InvalidateProgramCacheGLES();
    for (int mode = 0; mode < 4; ++mode)
    {
        FreeUniformCache(m_Caches[mode]);
        DeleteGlslVariantGLES(m_Variants[mode]);
    }
}

int GlslGpuProgramGLES::GetFogVariant(int fogMode, GpuProgramParameterSet& params, VertexChannelBindings& channels)
{
    if (fogMode <= 0 || fogMode > 3 || m_FogFailed[fogMode] || m_SourceText.empty() || m_Variants[0].program == 0)
        return 0;
    if (m_Variants[fogMode].program != 0)
        return fogMode;
    std::string vertex = m_Texts.vertex, fragment = m_Texts.fragment;
    if (!ApplyShaderFog(vertex, fragment, fogMode))
    {
        m_FogFailed[fogMode] = true;
        return 0;
    }
    const GLuint program = glCreateProgram();
    if (!CompileAndLinkGLES(fogMode, program, m_Variants[0].program, vertex, fragment, channels, m_Variants[fogMode],
                            "GLSL"))
    {
        m_Variants[fogMode].program = program;
        DeleteGlslVariantGLES(m_Variants[fogMode]);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    UseProgramCachedGLES(program);
    ScanProgramUniforms(program, params, nullptr, true);
    m_FogParamsLocation[fogMode] = glGetUniformLocation(program, "_vorna_FogParams");
    m_FogColorLocation[fogMode] = glGetUniformLocation(program, "_vorna_FogColor");
    params.MakeReady();
    AllocateUniformCache(m_Caches[fogMode], params, m_FogParamsLocation[fogMode], m_FogColorLocation[fogMode]);
    return fogMode;
}

int GlslGpuProgramGLES::ApplyGLES(const GpuProgramParameterSet& params, const uint8_t* valueBuffer)
{
    if (m_Variants[0].program == 0)
        return -1;
    const GfxFogParams& fog = GetRealGfxDevice().GetFogParams();
    int variant = fog.fogMode > 0 && fog.fogMode <= 3 ? fog.fogMode : 0;
    if (m_Variants[variant].program == 0)
        variant = 0;
    UseProgramCachedGLES(m_Variants[variant].program);
    UniformValueCache& cache = m_Caches[variant];
    const uint8_t* cursor = valueBuffer;
    ApplyUniformValues(cache, params, nullptr, valueBuffer != nullptr ? &cursor : nullptr);
    if (valueBuffer != nullptr)
        for (const GpuProgramParameterSet::TextureParameter& texture : params.GetTextureParams())
        {
            TextureBinding binding;
            std::memcpy(&binding, cursor, sizeof(binding));
            cursor += sizeof(binding);
            ApplyTextureBinding(texture.m_Index, texture.m_Index, binding);
        }
    if (variant > 0)
    {
        SetUniformCached(cache, 4, false, m_FogColorLocation[variant], fog.color);
        const float range = fog.end - fog.start;
        const float c = fog.fogMode == 1 && std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
        const float values[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, -c, fog.end * c};
        SetUniformCached(cache, 4, false, m_FogParamsLocation[variant], values);
    }
    return variant;
}

void GlslGpuProgramGLES::ApplyPropertyOverrides(const GpuProgramParameterSet& params, int variant,
                                                const std::vector<MaterialPropertyBlock::Property>& properties,
                                                const std::vector<float>& values)
{
    if (variant < 0 || variant > 3 || m_Variants[variant].program == 0)
        return;
    for (const MaterialPropertyBlock::Property& property : properties)
    {
        int32_t constantBuffer = -1;
        const GpuProgramParameterSet::ValueParameter* param = params.FindParam(property.nameId, &constantBuffer);
        if (param == nullptr || constantBuffer != -1 || property.offset < 0 || property.count < 0 ||
            size_t(property.offset) + size_t(property.count) > values.size())
            continue;
        const float* value = values.data() + property.offset;
        const bool matrix = property.type == 2;
        if (matrix != (param->m_RowCount != 1))
            continue;
        if (matrix)
        {
            if (property.count >= 16)
                glUniformMatrix4fv(param->m_Index, 1, GL_FALSE, value);
            continue;
        }
        float vector[4] = {0, 0, 0, 0};
        std::copy(value, value + std::min(property.count, 4), vector);
        SetUniformCached(m_Caches[variant], std::clamp<int>(param->m_ColCount, 1, 4), param->m_Type == kParamTypeInt,
                         param->m_Index, vector);
    }
}

void RegisterGlslGpuProgramBuilderGLES() { RegisterGpuProgramBuilder(kGpuProgramFamilyGLES, &BuildGlslProgram); }
