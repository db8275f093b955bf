// GLSL GPU programs of the OpenGL ES devices: creation, the uniform scan, cached uniform writes and apply.
//
// Rules kept:
// - Fog variants are built on request (`GetFogVariant`, patched by `ApplyShaderFog`); draws use variant 0 until the
//   device's fog mode's variant is built.
// - Uniform blocks (3.0): block i of a fresh parameter set is its constant buffer i at binding point i, members at
//   their byte offsets (arrays at their stride); integers and booleans are written as 32-bit integers, a 3 x 3
//   matrix as three columns of four floats; the 2.0 device has no uniform-buffer set and skips them.
// - The older lighting uniforms ("_glesLightSource[i].diffuse" ...) are scanned under the engine property names
//   (`LookupBuiltinUniformName`).
// - 3 x 3 matrix uniforms are registered with four columns and uploaded as the upper-left 3 x 3; matrix values are
//   read only as far as their float count.
// - Creation messages name the shader "GLSL": the loader's current-shader name is not kept anywhere.
#include "Runtime/GLES/GlslGpuProgramGLES.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GLES/FixedFunctionGLES.h"
#include "Runtime/GLES/UniformBufferSetGLES.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Shaders/PropertyTextureOverride.h"
#include "Runtime/Shaders/ShaderFogPatching.h"
#include "Runtime/Shaders/SubProgram.h"
#include "Runtime/Memory/MemoryManager.h"

namespace
{
// The scalar type codes go into the parameter set through AddVectorParam and AddMatrixParam and
// are compared with m_Type when values are applied, so the codes given out by KindOf and the tests
// in the apply functions have to stay in step.
const int32_t kParamTypeFloat = 0, kParamTypeInt = 1, kParamTypeBool = 2;

// What the scan needs to know about a GL uniform type. The meaning of dimension depends on kind:
// the component count of a vector, the row count of a matrix, or the texture dimension of a
// sampler.
struct UniformKind
{
    int kind; // 0 skip, 1 vector, 2 matrix, 3 texture
    int type;
    int dimension;
};

// Types without a case get kind 0 and the scan passes over them without a message. That covers 2 x
// 2 and non-square matrices, unsigned integers and array samplers, so supporting one of them
// starts with a case here. A shadow sampler shares the dimension of its plain form.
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

// Ownership of the new program passes to the caller. The result is never null, even for a source
// that does not compile: the constructor marks such a program as not supported instead.
GpuProgram* BuildGlslProgram(const std::string& text, int32_t, CreateGpuProgramOutput& output)
{
    return new GlslGpuProgramGLES(text, output);
}
} // namespace

// Sizes the table by the highest location that can be written, at four floats a slot. A vector at
// index 5 with an array size of 3 covers locations 5 to 7, so the table gets 8 slots, or 128
// bytes. An extra location of -1 adds nothing.
void AllocateUniformCache(UniformValueCache& cache, const GpuProgramParameterSet& params, int extraLocationA,
                          int extraLocationB)
{
    // Releases the earlier table first, so a cache can be allocated again without a leak. The
    // cache passed in must therefore be either empty or filled by an earlier call.
    FreeUniformCache(cache);
    int highest = std::max(extraLocationA, extraLocationB);
    // Matrices are left out because UploadMatrixUniform writes them without looking at the cache.
    for (const GpuProgramParameterSet::ValueParameter& p : params.GetValueParams())
        if (p.m_RowCount == 1)
            highest = std::max(highest, p.m_Index + std::max(p.m_ArraySize, 1) - 1);
    highest = std::max(highest, params.GetBuiltinParams().vec[0].gpuIndex);
    cache.slotCount = uint32_t(highest + 1);
    cache.slots = static_cast<float*>(VORNA_MALLOC_ALIGNED(VORNA_MEMLABEL(GfxDevice), cache.slotCount * 16, 16));
    // All bits set is a NaN pattern that ordinary values do not have. The comparison in
    // SetUniformCached is made on bytes, so the first write to each location reaches GL, even when
    // the value is zero.
    std::memset(cache.slots, 0xFF, cache.slotCount * 16);
}

// Leaves the cache empty, so calling this again, or for a fog variant that was never built, does
// nothing.
void FreeUniformCache(UniformValueCache& cache)
{
    if (cache.slots != nullptr)
        VORNA_FREE(VORNA_MEMLABEL(GfxDevice), cache.slots);
    cache.slots = nullptr;
    cache.slotCount = 0;
}

// Writes to the program currently in use, so that program must be bound and the cache must be the
// one belonging to it. The same location in another variant can be a different uniform, which is
// why each variant has its own cache. Only the first components floats of value are read.
void SetUniformCached(UniformValueCache& cache, int components, bool isInteger, int location, const float* value)
{
    if (location < 0)
        return;
    // A location beyond the table is not an error: it is just uploaded on every call.
    if (uint32_t(location) < cache.slotCount)
    {
        float* slot = cache.slots + 4 * size_t(location);
        if (std::memcmp(slot, value, sizeof(float) * size_t(components)) == 0)
            return;
        std::memcpy(slot, value, sizeof(float) * size_t(components));
    }
    if (isInteger)
    {
        // The cache holds the floats as given and the conversion happens only for the upload. It
        // truncates toward zero, so 2.7 is sent as 2. Boolean uniforms can take the float path
        // below, since GL accepts float values for them and treats anything but zero as true.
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

// Matches the whole name, so "_glesLightSource[2].diffuse" gives "vorna_LightColor2" and any name
// outside the table gives null. The pointer refers to the static table, which is built on the
// first call and not changed afterwards, so callers may keep it.
const char* LookupBuiltinUniformName(const std::string& name)
{
    // The uniforms of the older GLSL lighting interface and the engine properties they stand for.
    static const std::vector<std::pair<std::string, std::string>> table = []
    {
        std::vector<std::pair<std::string, std::string>> rows;
        const char* members[4][2] = {{"diffuse", "vorna_LightColor"},
                                     {"position", "vorna_LightPosition"},
                                     {"spotDirection", "vorna_SpotDirection"},
                                     {"atten", "vorna_LightAtten"}};
        for (const auto& member : members)
            for (int light = 0; light < 4; ++light)
                rows.emplace_back("_glesLightSource[" + std::to_string(light) + "]." + member[0],
                                  member[1] + std::to_string(light));
        rows.emplace_back("_glesLightModel.ambient", "glstate_lightmodel_ambient");
        return rows;
    }();
    for (const auto& row : table)
        if (row.first == name)
            return row.second.c_str();
    return nullptr;
}

// Adds the active uniforms of a linked program to params. With assignSamplers the program must
// already be in use, because glUniform1i acts on the current program. Without it samplers are
// neither given a unit nor added.
void ScanProgramUniforms(uint32_t program, GpuProgramParameterSet& params, SortedPropertySet* used, bool assignSamplers)
{
    // Uniform blocks (OpenGL ES 3.0): block i is constant buffer i, tied to binding point i.
    if (gGraphicsCaps.useUniformBlocksForFixedFunction)
    {
        GLint blocks = 0;
        glGetProgramiv(program, GL_ACTIVE_UNIFORM_BLOCKS, &blocks);
        // A set that already has constant buffers keeps them, so a second scan adds no duplicates.
        // The binding points are still set, as they are state of each program object.
        const bool fresh = params.GetConstantBuffers().empty();
        for (GLint b = 0; b < blocks; ++b)
        {
            char name[1024] = {};
            glGetActiveUniformBlockName(program, GLuint(b), sizeof(name), nullptr, name);
            GLint size = 0;
            glGetActiveUniformBlockiv(program, GLuint(b), GL_UNIFORM_BLOCK_DATA_SIZE, &size);
            glUniformBlockBinding(program, GLuint(b), GLuint(b));
            if (fresh)
                params.AddConstantBuffer(name, size);
        }
    }
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    // Numbering goes on after the textures already in the set, so new samplers do not take units
    // that are in use.
    int units = int(params.GetTextureParams().size());
    for (GLint i = 0; i < count; ++i)
    {
        char name[1024] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, GLuint(i), sizeof(name), nullptr, &size, &type, name);
        const std::string own = name;
        // The fog uniforms stay out of the parameter set because their values come from the device
        // and not from the material. GetFogVariant looks up their locations itself and ApplyGLES
        // writes them.
        if (own == "_vorna_FogParams" || own == "_vorna_FogColor")
            continue;
        // From here two names are carried along: own is what GL knows and is used for every
        // location query, while uniform is the name under which the parameter is added.
        const char* renamed = LookupBuiltinUniformName(own);
        const std::string uniform = renamed != nullptr ? renamed : own;
        if (own.rfind("gl_", 0) == 0)
            continue;
        const UniformKind kind = KindOf(type);
        if (kind.kind == 0)
            continue;
        // A member of a block has no location: its place is its byte offset in the block.
        int32_t constantBuffer = -1;
        GLint blockOffset = -1, arrayStride = 0;
        // The capability test keeps the block queries, which exist only from OpenGL ES 3.0, away
        // from a 2.0 context.
        if (glGetUniformLocation(program, own.c_str()) < 0 && gGraphicsCaps.useUniformBlocksForFixedFunction)
        {
            const GLuint index = GLuint(i);
            GLint block = -1;
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_BLOCK_INDEX, &block);
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_OFFSET, &blockOffset);
            glGetActiveUniformsiv(program, 1, &index, GL_UNIFORM_ARRAY_STRIDE, &arrayStride);
            if (block >= 0 && size_t(block) < params.GetConstantBuffers().size() && blockOffset >= 0)
                constantBuffer = block;
            else
                blockOffset = -1;
        }
        // Arrays: "name[0]" is looked up element by element as "name[k]" and added as "namek".
        std::string base = uniform;
        // Stays at npos for a uniform that is not an array. Otherwise it marks the end of the base
        // name, both for names reported with "[0]" and for arrays reported without it.
        size_t element = std::string::npos;
        if (base.size() >= 4 && base.compare(base.size() - 3, 3, "[0]") == 0)
        {
            element = base.size() - 3;
            base.erase(element);
        }
        else if (size > 1)
            element = base.size();
        std::string ownBase = own;
        if (ownBase.size() >= 4 && ownBase.compare(ownBase.size() - 3, 3, "[0]") == 0)
            ownBase.erase(ownBase.size() - 3);
        // Elements from index 99 on are not registered, so they keep whatever value the program
        // gives them.
        if (size > 99)
        {
            ErrorString("GLSL: array sizes larger than 99 not supported");
            size = 99;
        }
        // An array "_Foo[0]" of size 3 is looked up as "_Foo[0]", "_Foo[1]" and "_Foo[2]" and
        // added as "_Foo0", "_Foo1" and "_Foo2". With size 1 it is still added as "_Foo0", so the
        // property name of the first element does not depend on the array's length.
        const int elements = std::max(size, 1);
        for (int k = 0; k < elements; ++k)
        {
            std::string lookup = own, added = uniform;
            if (elements > 1)
            {
                lookup = ownBase + "[" + std::to_string(k) + "]";
                added = base + std::to_string(k);
            }
            else if (element != std::string::npos && element == base.size())
                added = base + "0";
            // For a block member this is a byte offset and not a GL location: an array at offset
            // 64 with a stride of 16 has its element 2 at 96. The constant buffer index passed
            // along with it tells the two apart.
            GLint location = -1;
            if (constantBuffer >= 0)
                location = blockOffset + k * arrayStride;
            else
                location = glGetUniformLocation(program, lookup.c_str());
            // The linker may drop single elements that the shader does not read, so a missing one
            // is skipped and the rest of the array is still added.
            if (location < 0)
                continue;
            if (kind.kind == 1)
                params.AddVectorParam(location, kind.type, kind.dimension, added.c_str(), constantBuffer, used);
            else if (kind.kind == 2)
                // Matrix values are kept as whole columns of four floats (a 3 x 3 as the first three
                // columns of its 4 x 4), so its value carries every float the upper-left block needs.
                params.AddMatrixParam(location, kind.type, added.c_str(), kind.dimension, 4, constantBuffer, used);
            else if (assignSamplers && constantBuffer < 0)
            {
                // Each sampler, and each element of a sampler array, gets a unit of its own once
                // and for all. Later binds only change the texture on that unit, which the
                // parameter keeps as its m_Index.
                glUniform1i(location, units);
                params.AddTextureParam(units, -1, added.c_str(), kind.dimension, used);
                ++units;
            }
        }
    }
}

// The program is bound before the scan because the scan assigns sampler units with glUniform1i.
// Afterwards the device is told the name and size of each block.
void InitProgramParameters(uint32_t program, GpuProgramParameterSet& params, SortedPropertySet* used)
{
    UseProgramCachedGLES(program);
    ScanProgramUniforms(program, params, used, true);
    for (const GpuProgramParameterSet::ConstantBufferParameters& buffer : params.GetConstantBuffers())
        GetRealGfxDevice().SetConstantBufferInfo(buffer.m_Name, buffer.m_Size);
}

// The position found is also the block's index in the program and its binding point, as the scan
// adds blocks in that order. Returns -1 when the set has no buffer of that name.
int FindConstantBufferPosition(const GpuProgramParameterSet& params, int32_t nameId)
{
    const std::vector<GpuProgramParameterSet::ConstantBufferParameters>& buffers = params.GetConstantBuffers();
    for (size_t i = 0; i < buffers.size(); ++i)
        if (buffers[i].m_Name == nameId)
            return int(i);
    return -1;
}

// The bytes go to the uniform-buffer set and not to the program. A position outside the list, or a
// block for which no buffer is found, drops the value without a message.
void WriteBlockValue(UniformBufferSetGLES& uniformBuffers, const GpuProgramParameterSet& params, int position,
                     int32_t offset, const void* data, int32_t bytes)
{
    const std::vector<GpuProgramParameterSet::ConstantBufferParameters>& buffers = params.GetConstantBuffers();
    if (position < 0 || size_t(position) >= buffers.size())
        return;
    const GpuProgramParameterSet::ConstantBufferParameters& block = buffers[size_t(position)];
    const int buffer = uniformBuffers.FindBuffer(block.m_Name, position, block.m_Size);
    if (buffer >= 0)
        uniformBuffers.SetData(buffer, offset, data, bytes);
}

// Writes to the program in use, on every call, as matrices are not cached. The floats are in
// column order, four to a column.
void UploadMatrixUniform(int location, int rows, const float* floats, int count)
{
    // Only the floats the value holds are read; the rest of the 4 x 4 stays identity.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The clamp keeps a longer value from running past m and turns a negative count into no copy
    // at all, which uploads the identity.
    std::memcpy(m, floats, sizeof(float) * size_t(std::clamp(count, 0, 16)));
    if (rows == 3)
    {
        // Takes the first three floats of each of the first three columns and leaves out indices
        // 3, 7 and 11, since glUniformMatrix3fv expects nine packed floats.
        const float upper[9] = {m[0], m[1], m[2], m[4], m[5], m[6], m[8], m[9], m[10]};
        glUniformMatrix3fv(location, 1, GL_FALSE, upper);
    }
    else
        glUniformMatrix4fv(location, 1, GL_FALSE, m);
}

// Reads the value stream in the order of GetValueParams, so the stream must have been written for
// this same parameter set. A vector takes 16 bytes whatever its width, a matrix a 32-bit count and
// then its floats: a vector followed by a 16-float matrix moves the cursor by 16 + 4 + 64 = 84
// bytes. Without a cursor, vectors come from builtinValues, or are zero when that is null too.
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
        int32_t floats = 0;
        if (cursor != nullptr)
        {
            std::memcpy(&floats, *cursor, 4);
            matrix = reinterpret_cast<const float*>(*cursor + 4);
            *cursor += 4 + 4 * size_t(std::max(floats, 0));
        }
        // Only the stream carries matrices, so without a cursor the program keeps the matrix it
        // has.
        if (matrix == nullptr)
            continue;
        UploadMatrixUniform(p.m_Index, p.m_RowCount, matrix, floats);
    }
}

// Goes on reading where ApplyUniformValues stopped, so it has to run after it on the same cursor,
// which must not be null.
void ApplyBlockValues(UniformBufferSetGLES* uniformBuffers, const GpuProgramParameterSet& params,
                      const uint8_t** cursor)
{
    if (uniformBuffers != nullptr)
        uniformBuffers->ResetBindings();
    const std::vector<GpuProgramParameterSet::ConstantBufferParameters>& buffers = params.GetConstantBuffers();
    for (size_t b = 0; b < buffers.size(); ++b)
        for (const GpuProgramParameterSet::ValueParameter& p : buffers[b].m_ValueParams)
        {
            const uint8_t* value = *cursor;
            // Only the member's own bytes are written although the stream holds 16. A vec3 writes
            // 12, which matters because the block layout may place a float directly behind it.
            int32_t bytes = 4 * std::clamp<int32_t>(p.m_ColCount, 1, 4);
            if (p.m_RowCount == 1)
                *cursor += 16;
            else
            {
                // Count and floats; a block keeps a 3 x 3 matrix as three columns of four floats, which
                // are the first 48 bytes of the 4 x 4.
                int32_t floats = 0;
                std::memcpy(&floats, value, 4);
                // The cursor moves even when there is no uniform-buffer set to write to. The
                // texture bindings follow in the same stream and would otherwise be read from the
                // wrong place.
                floats = std::max(floats, 0);
                value += 4;
                *cursor += 4 + 4 * size_t(floats);
                // The smaller of the two sizes keeps a short matrix from being read past its end
                // into the next value.
                bytes = std::min(p.m_RowCount == 3 ? 48 : 64, 4 * floats);
            }
            if (uniformBuffers != nullptr)
            {
                if (p.m_Type == kParamTypeInt || p.m_Type == kParamTypeBool)
                {
                    // Integer and boolean members hold 32-bit integers.
                    float f[4];
                    // KindOf gives the integer and boolean types only to vectors, whose values
                    // take a full 16 bytes in the stream, so reading four floats stays within this
                    // value.
                    std::memcpy(f, value, 16);
                    int32_t ints[4] = {int32_t(f[0]), int32_t(f[1]), int32_t(f[2]), int32_t(f[3])};
                    // The byte count worked out for floats also fits here, as both types take four
                    // bytes a component.
                    WriteBlockValue(*uniformBuffers, params, int(b), p.m_Index, ints, bytes);
                }
                else
                    WriteBlockValue(*uniformBuffers, params, int(b), p.m_Index, value, bytes);
            }
        }
}

GlslGpuProgramGLES::GlslGpuProgramGLES(const std::string& source, CreateGpuProgramOutput& output)
{
    m_ProgramType = kShaderTypeGLSLLinked;
    // Set first and cleared only on the last line, so each early return leaves the program marked
    // as not supported.
    m_NotSupported = true;
    // Locations differ between the separately linked fog programs, so each fog mode needs a
    // parameter set of its own, which GetFogVariant fills.
    output.flags |= kGpuProgramOutputPerFogModeParams;
    // Both outputs are created before the source is looked at, so the caller gets them even when
    // creation fails.
    GpuProgramParameterSet& params = output.CreateParams();
    VertexChannelBindings& channels = output.CreateChannels();
    if (source.empty())
        return;
    if (!CreateGlslProgramGLES(source, channels, m_Variants[0], m_Texts, "GLSL"))
    {
        LogToConsole("Warning: Creation of shader '%s' failed.", "GLSL");
        return;
    }
    // GetFogVariant takes an empty text as a sign that there is nothing to patch, so this is set
    // only once variant 0 has been built.
    m_SourceText = m_Texts.fragment;
    InitProgramParameters(m_Variants[0].program, params, nullptr);
    params.MakeReady();
    // Comes after the scan because the table is sized from the parameters found. Variant 0 has no
    // fog uniforms, hence the two -1.
    AllocateUniformCache(m_Caches[0], params, -1, -1);
    // The program and its cache are kept in this case and released by the destructor; only the
    // mark stays set.
    if (int32_t(params.GetTextureParams().size()) > gGraphicsCaps.maxTexImageUnits)
    {
        LogToConsole("Warning: Shader '%s' exceeds the number of texture image units, marking as unsupported.",
                     "GLSL");
        return;
    }
    m_NotSupported = false;
}

GlslGpuProgramGLES::~GlslGpuProgramGLES()
{
    // GL may hand the name of a deleted program to a new one. Forgetting the cached program first
    // keeps the new one from being taken for the program already in use.
    InvalidateProgramCacheGLES();
    for (int mode = 0; mode < 4; ++mode)
    {
        FreeUniformCache(m_Caches[mode]);
        DeleteGlslVariantGLES(m_Variants[mode]);
    }
}

// Returns the index of the variant to use, where 0 means the plain program: for no fog, a mode
// outside 1 to 3 or a variant that cannot be built. params and channels are filled only by the
// call that builds the variant; for one already built they are left untouched.
int GlslGpuProgramGLES::GetFogVariant(int fogMode, GpuProgramParameterSet& params, VertexChannelBindings& channels)
{
    if (fogMode <= 0 || fogMode > 3 || m_FogFailed[fogMode] || m_SourceText.empty() || m_Variants[0].program == 0)
        return 0;
    if (m_Variants[fogMode].program != 0)
        return fogMode;
    // The patch works on copies, so m_Texts stays as it was for the other fog modes.
    std::string vertex = m_Texts.vertex, fragment = m_Texts.fragment;
    if (!ApplyShaderFog(vertex, fragment, fogMode))
    {
        // Remembered so that a mode that failed is not patched and compiled again on each request.
        m_FogFailed[fogMode] = true;
        return 0;
    }
    const GLuint program = glCreateProgram();
    if (!CompileAndLinkGLES(fogMode, program, m_Variants[0].program, vertex, fragment, channels, m_Variants[fogMode],
                            "GLSL"))
    {
        // Stored before the delete call so that the program created above is released along with
        // whatever else the variant holds.
        m_Variants[fogMode].program = program;
        DeleteGlslVariantGLES(m_Variants[fogMode]);
        m_FogFailed[fogMode] = true;
        return 0;
    }
    InitProgramParameters(program, params, nullptr);
    // The scan passes over these two names, so their locations are taken here. A shader that ends
    // up not using one gives -1, which SetUniformCached ignores.
    m_FogParamsLocation[fogMode] = glGetUniformLocation(program, "_vorna_FogParams");
    m_FogColorLocation[fogMode] = glGetUniformLocation(program, "_vorna_FogColor");
    params.MakeReady();
    // The fog locations are not in params, so they are passed separately to make sure the table
    // has slots for them.
    AllocateUniformCache(m_Caches[fogMode], params, m_FogParamsLocation[fogMode], m_FogColorLocation[fogMode]);
    return fogMode;
}

// params must belong to the variant chosen here, as its locations are valid for that program
// alone. The stream holds plain values, then block members, then texture bindings, and the three
// steps share one cursor, so neither their order nor the sizes they read can change on one side
// only. Returns the variant used, or -1 without a program; ApplyPropertyOverrides takes the same
// index.
int GlslGpuProgramGLES::ApplyGLES(const GpuProgramParameterSet& params, const uint8_t* valueBuffer,
                                  UniformBufferSetGLES* uniformBuffers)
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
        ApplyBlockValues(uniformBuffers, params, &cursor);
    if (valueBuffer != nullptr)
        for (const GpuProgramParameterSet::TextureParameter& texture : params.GetTextureParams())
        {
            TextureBinding binding;
            // Copied out rather than read in place, because the stream is packed and the cursor
            // need not be aligned for the structure.
            std::memcpy(&binding, cursor, sizeof(binding));
            cursor += sizeof(binding);
            ApplyTextureBinding(texture.m_Index, texture.m_Index, binding);
        }
    if (variant > 0)
    {
        SetUniformCached(cache, 4, false, m_FogColorLocation[variant], fog.color);
        const float range = fog.end - fog.start;
        // Only mode 1 uses the range. With start 10 and end 60, c is 0.02 and the last two values
        // are -0.02 and 1.2, so distance * -0.02 + 1.2 gives 1 at distance 10 and 0 at 60. A range
        // of nearly zero gives c = 0 instead of a division by it.
        const float c = fog.fogMode == 1 && std::fabs(range) > 0.0001f ? 1.0f / range : 0.0f;
        const float values[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, -c, fog.end * c};
        SetUniformCached(cache, 4, false, m_FogParamsLocation[variant], values);
    }
    return variant;
}

// Meant to run after ApplyGLES, while the program of that variant is still in use, and with the
// same parameter set. Vectors go through the variant's cache, so the next ApplyGLES sees that the
// override differs from the material's value and writes the latter again.
void GlslGpuProgramGLES::ApplyPropertyOverrides(const GpuProgramParameterSet& params, int variant,
                                                const std::vector<MaterialPropertyBlock::Property>& properties,
                                                const std::vector<float>& values)
{
    if (variant < 0 || variant > 3 || m_Variants[variant].program == 0)
        return;
    for (const MaterialPropertyBlock::Property& property : properties)
    {
        // A texture override binds every sampler of the name to the texture, over the material's.
        if (property.type == kPropertyOverrideTexture)
        {
            // Negative offsets and counts are ruled out before the sum is made in size_t, where
            // they would turn into huge numbers. A malformed entry is skipped and the remaining
            // ones are still applied.
            if (property.offset < 0 || property.count < kPropertyOverrideTextureFloats ||
                size_t(property.offset) + size_t(property.count) > values.size() || !IsGfxDevice())
                continue;
            const float* value = values.data() + property.offset;
            const TextureID id(DecodeTextureOverrideId(value));
            for (const GpuProgramParameterSet::TextureParameter& texture : params.GetTextureParams())
                if (texture.m_Name == property.nameId)
                    GetRealGfxDevice().SetTexture(2, texture.m_Index, texture.m_Index, id,
                                                  DecodeTextureOverrideDimension(value), 0.0f);
            continue;
        }
        int32_t constantBuffer = -1;
        const GpuProgramParameterSet::ValueParameter* param = params.FindParam(property.nameId, &constantBuffer);
        // Only plain uniforms are overridden here. For a block member m_Index is a byte offset,
        // which must not be used as a location.
        if (param == nullptr || constantBuffer != -1 || property.offset < 0 || property.count < 0 ||
            size_t(property.offset) + size_t(property.count) > values.size())
            continue;
        const float* value = values.data() + property.offset;
        const bool matrix = property.type == 2;
        // A matrix property on a vector uniform, or the reverse, is ignored rather than converted.
        if (matrix != (param->m_RowCount != 1))
            continue;
        if (matrix)
        {
            // A 3 x 3 is read from three columns of four floats, so it needs 12 of them and not 9.
            // A shorter value is ignored and the material's matrix stays.
            if (property.count >= (param->m_RowCount == 3 ? 12 : 16))
                UploadMatrixUniform(param->m_Index, param->m_RowCount, value, property.count);
            continue;
        }
        // Components that the property does not supply are zero, so two floats on a four-component
        // uniform give (x, y, 0, 0). Floats after the fourth are not used.
        float vector[4] = {0, 0, 0, 0};
        std::copy(value, value + std::min(property.count, 4), vector);
        SetUniformCached(m_Caches[variant], std::clamp<int>(param->m_ColCount, 1, 4), param->m_Type == kParamTypeInt,
                         param->m_Index, vector);
    }
}

// Ties the builder to the GLES program family, so it has to run before programs of that family are
// requested.
void RegisterGlslGpuProgramBuilderGLES() { RegisterGpuProgramBuilder(kGpuProgramFamilyGLES, &BuildGlslProgram); }
