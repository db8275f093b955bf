// Metal GPU programs: compilation, fog variants and constant writes into the per-draw block.
//
// Rules kept: a property override whose values lie outside the draw's value buffer is skipped; a compile error is
// logged with the source line by line and the program stays null (its draws are skipped).
#include "Runtime/Metal/GpuProgramMetal.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/FloatToHalfConverter.h"
#include "Runtime/Metal/MetalBuffers.h"
#include "Runtime/Metal/MetalDeviceCore.h"
#include "Runtime/Shaders/PropertyTextureOverride.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// Turns Metal shader text into functions and fills the constant block that a draw reads. A program
// holds a plain function and up to three fog variants, each made on first request by inserting fog
// code into a copy of the kept text and compiling it again. Constants come from a packed parameter
// buffer, from built-in tables or from property overrides, and StoreValues converts them for the
// block that the device's constant ring supplies for the stage. That block must therefore be laid
// out before values are applied, and overrides must come after the values they replace.
const char kEntryPoint[] = "xlatMtlMain";
// The fog patches find their anchors by exact text, so a change of spacing or naming in the
// translated source makes a patch fail and the draw fall back to the plain function.
const char kUniformParameter[] = "constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]]";
const char kReturn[] = "return _mtl_o;";
FloatToHalfConverter gHalfConverter;
// The builder callback has no device parameter, so the registered device is kept here; without one
// BuildMetalProgram returns null.
MetalDeviceCore* gBuilderDevice = nullptr;

GpuProgram* BuildMetalProgram(const std::string& text, int32_t, CreateGpuProgramOutput&)
{
    return gBuilderDevice ? CreateGpuProgramMetal(*gBuilderDevice, text) : nullptr;
}

bool InsertBefore(std::string& text, const char* anchor, const std::string& insert, size_t from = 0)
{
    const size_t at = text.find(anchor, from);
    if (at == std::string::npos)
        return false;
    text.insert(at, insert);
    return true;
}

// Appends fogVar as the last member of the struct. The search for the closing brace starts at the
// struct itself, because the end of an earlier struct would match otherwise.
bool AddFogVarMember(std::string& text, const char* structStart)
{
    const size_t s = text.find(structStart);
    if (s == std::string::npos)
        return false;
    return InsertBefore(text, "};", "  half fogVar;\n", s);
}

// The trailing comma belongs to the text, since this parameter is inserted in front of the uniform
// parameter in the function's list.
std::string FogParameter(int index)
{
    char buffer[96];
    std::snprintf(buffer, sizeof(buffer), "constant metalFogStruct& _mtl_fog [[buffer(%d)]], ", index);
    return buffer;
}
} // namespace

// Stops at the first missing anchor, which can leave the text partly patched, so pass a copy as
// BuildFogVariant does and discard it on false.
bool PatchVertexFog(std::string& text, int32_t fogMode)
{
    if (!InsertBefore(text, "vertex xlatMtlShaderOutput", "struct metalFogStruct { float4 fogParams; };\n"))
        return false;
    if (!InsertBefore(text, kUniformParameter, FogParameter(6)))
        return false;
    if (!AddFogVarMember(text, "struct xlatMtlShaderOutput {"))
        return false;
    if (text.find("float4 gl_Position [[position]]") == std::string::npos)
        return false;
    // A factor of 1 means no fog and 0 full fog. Mode 1 with z = -0.01 and w = 1 gives 0.75 at
    // depth 25; mode 2 with y = 0.1 gives exp2(-1) = 0.5 at depth 10; mode 3 with x = 0.1 gives
    // exp2(-4) = 0.0625 at depth 20.
    const char* code = "";
    if (fogMode == 1)
        code = "  _mtl_o.fogVar = saturate (_mtl_fog.fogParams.z * _mtl_o.gl_Position.z + _mtl_fog.fogParams.w);\n";
    else if (fogMode == 2)
        code = "  float _patchFog = _mtl_fog.fogParams.y * _mtl_o.gl_Position.z;\n"
               "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
    else if (fogMode == 3)
        code = "  float _patchFog = _mtl_fog.fogParams.x * _mtl_o.gl_Position.z;\n"
               "  _patchFog = _patchFog * _patchFog;\n"
               "  _mtl_o.fogVar = saturate (exp2(-_patchFog));\n";
    return InsertBefore(text, kReturn, code);
}

// The same patch serves the three fog modes, since the mode only changes how the vertex function
// computes fogVar. Metal pairs the vertex output with the fragment input by member name and type,
// so both patches must declare the same half fogVar.
bool PatchFragmentFog(std::string& text)
{
    if (!InsertBefore(text, "fragment xlatMtlShaderOutput", "struct metalFogStruct { half4 fogColor; };\n"))
        return false;
    if (!InsertBefore(text, kUniformParameter, FogParameter(1)))
        return false;
    if (!AddFogVarMember(text, "struct xlatMtlShaderInput {"))
        return false;
    if (text.find("half4 _glesFragData_0 [[color(0)]]") == std::string::npos)
        return false;
    // A fog colour of 0.5, a shaded colour of 1.0 and a fogVar of 0.25 give 0.5 * 0.75 + 1.0 *
    // 0.25 = 0.625. Alpha is left as the shader wrote it.
    return InsertBefore(text, kReturn,
                        "  _mtl_o._glesFragData_0.rgb = mix (_mtl_fog.fogColor.rgb, _mtl_o._glesFragData_0.rgb, "
                        "_mtl_i.fogVar);\n");
}

mtl::Ref<mtl::Library> CompileLibrary(MetalDeviceCore& device, const std::string& text)
{
    mtl::Error error;
    error.localizedDescription = "<unknown>";
    mtl::Ref<mtl::Library> library = device.GetMetalDevice()->newLibraryWithSource(text, &error);
    if (!library)
    {
        LogToConsole("%s\n%s\n\n",
                     error.localizedDescription.empty() ? "<unknown>" : error.localizedDescription.c_str(),
                     error.localizedFailureReason.c_str());
        // Leading line breaks are skipped, so the listing starts at the first line with text.
        size_t p = text.find_first_not_of("\r\n");
        while (p != std::string::npos && p < text.size())
        {
            size_t end = text.find('\n', p);
            const std::string line = text.substr(p, end == std::string::npos ? std::string::npos : end - p);
            // Long lines are logged in pieces of 1023 characters: 2000 characters become 1023 and
            // 977. The test for i == 0 lets an empty line through once, which keeps the listing in
            // step with the source.
            for (size_t i = 0; i == 0 || i < line.size(); i += 1023)
                LogToConsole("%s\n", line.substr(i, 1023).c_str());
            if (end == std::string::npos)
                break;
            p = end + 1;
        }
    }
    return library;
}

void RegisterGpuProgramMetalBuilder(MetalDeviceCore* device)
{
    gBuilderDevice = device;
    RegisterGpuProgramBuilder(kGpuProgramFamilyMetal, device ? BuildMetalProgram : nullptr);
}

GpuProgramMetal::GpuProgramMetal(MetalDeviceCore& device) : m_Device(device) {}
GpuProgramMetal::~GpuProgramMetal() = default;

// Stores the result even when it is null, so a failed lookup clears the slot. A null library is
// accepted and reported like a missing entry point.
bool GpuProgramMetal::GetFunctionFromLibrary(const mtl::Library* library, const std::string& entryPoint, int slot)
{
    m_Functions[slot] = library ? library->newFunctionWithName(entryPoint) : nullptr;
    if (!m_Functions[slot])
        LogToConsole("Metal: Failed to get shader entry point '%s'\n", entryPoint.c_str());
    return m_Functions[slot] != nullptr;
}

void GpuProgramMetal::LoadSource(const std::string& text)
{
    m_Source = text;
    // The first eight characters choose the stage, and text without the vertex tag counts as
    // fragment. The ninth character ends the header, which is why the Metal source starts at
    // offset 9.
    m_Stage = text.compare(0, 8, "metal_vs") == 0 ? 1 : 2;
    m_ProgramType = m_Stage;
    const mtl::Ref<mtl::Library> library = CompileLibrary(m_Device, text.size() > 9 ? text.substr(9) : std::string());
    // The program survives a failure with a null function in slot 0 and is only marked as not
    // supported.
    m_NotSupported = !GetFunctionFromLibrary(library.get(), kEntryPoint, 0);
}

GpuProgramMetal* CreateGpuProgramMetal(MetalDeviceCore& device, const std::string& text)
{
    GpuProgramMetal* program = new GpuProgramMetal(device);
    program->LoadSource(text);
    return program;
}

// Leaves m_Source empty, so a later fog request finds no anchor to patch and settles on the plain
// function. The library is needed only until the function has been taken from it.
GpuProgramMetal* CreateGpuProgramMetalFromSource(MetalDeviceCore& device, int32_t stage, const std::string& source,
                                                 const std::string& entryPoint)
{
    const mtl::Ref<mtl::Library> library = CompileLibrary(device, source);
    return CreateGpuProgramMetalFromLibrary(device, stage, library.get(), entryPoint);
}

GpuProgramMetal* CreateGpuProgramMetalFromLibrary(MetalDeviceCore& device, int32_t stage, const mtl::Library* library,
                                                  const std::string& entryPoint)
{
    if (stage != 1 && stage != 2)
        return nullptr;
    GpuProgramMetal* program = new GpuProgramMetal(device);
    program->m_Stage = stage;
    program->m_ProgramType = stage == 1 ? 1 : 2;
    if (!program->GetFunctionFromLibrary(library, entryPoint, 0))
    {
        // Unlike CreateGpuProgramMetal, this path gives the caller no program at all when the
        // entry point is missing.
        delete program;
        return nullptr;
    }
    return program;
}

// Looks for a built variant first, then for a recorded failure, and compiles only when there is
// neither. The result refers to a slot of this program, so it must not outlive the program.
const mtl::Ref<mtl::Function>& GpuProgramMetal::GetFunctionForFog(int32_t fogMode)
{
    if (fogMode < 1 || fogMode > 3)
        return m_Functions[0];
    if (m_Functions[fogMode])
        return m_Functions[fogMode];
    // Mode 2 is bit value 4. Without this test a shader that cannot be patched would be patched
    // and compiled again on every request.
    if (m_FailedFogVariants & (1u << fogMode))
        return m_Functions[0];
    return BuildFogVariant(fogMode);
}

const mtl::Ref<mtl::Function>& GpuProgramMetal::BuildFogVariant(int32_t fogMode)
{
    // Patching works on a copy, because m_Source must stay clear of fog code for the other modes.
    std::string text = m_Source;
    const bool patched = m_Stage == 1 ? PatchVertexFog(text, fogMode) : PatchFragmentFog(text);
    if (patched && text.size() > 9)
    {
        mtl::Error error;
        // A variant that does not compile is dropped silently: the plain function draws without fog.
        const mtl::Ref<mtl::Library> library = m_Device.GetMetalDevice()->newLibraryWithSource(text.substr(9), &error);
        if (library)
            m_Functions[fogMode] = library->newFunctionWithName(kEntryPoint);
        if (m_Functions[fogMode])
            return m_Functions[fogMode];
    }
    m_FailedFogVariants |= 1u << fogMode;
    return m_Functions[0];
}

// One value set: n source floats written as the parameter's data type.
static void StoreValues(uint8_t* destination, int32_t type, const float* values, int n)
{
    // Values go through memcpy because a byte offset into the block need not suit the alignment of
    // the stored type.
    switch (type)
    {
    case 1: // 32-bit integers, truncated toward zero
        for (int i = 0; i < n; ++i)
        {
            const int32_t v = int32_t(values[i]);
            std::memcpy(destination + 4 * i, &v, 4);
        }
        break;
    case 2: // one byte per value
        for (int i = 0; i < n; ++i)
            destination[i] = values[i] != 0.0f ? 1 : 0;
        break;
    case 3:
        for (int i = 0; i < n; ++i)
        {
            const uint16_t h = gHalfConverter.Convert(values[i]);
            std::memcpy(destination + 2 * i, &h, 2);
        }
        break;
    // The float is truncated to 32 bits first and then cut to its low 16: 2.9 becomes 2, and 70000
    // becomes 4464.
    case 4:
        for (int i = 0; i < n; ++i)
        {
            const int16_t v = int16_t(int32_t(values[i]));
            std::memcpy(destination + 2 * i, &v, 2);
        }
        break;
    default:
        std::memcpy(destination, values, 4 * size_t(n));
        break;
    }
}

// With a cursor the values are read in sequence from the packed buffer; without one they are
// looked up by name in the built-in tables. The loose parameters come first and the constant
// buffers after them, and the packed buffer must have been written in that order.
void GpuProgramMetal::WriteValues(const GpuProgramParameterSet& params, const uint8_t** cursor,
                                  const float* builtinVectors, const float* builtinMatrices)
{
    uint8_t* base = m_Device.GetConstantRing().StageData(m_Stage);
    if (!base)
        return;
    auto writeList = [&](const std::vector<GpuProgramParameterSet::ValueParameter>& list)
    {
        for (const GpuProgramParameterSet::ValueParameter& p : list)
        {
            float values[16] = {};
            int n = 0;
            if (p.m_RowCount == 1)
            {
                // A vector takes 16 bytes in the buffer whatever its width, but only its own
                // columns are stored. Three columns of floats write 12 bytes and leave the next 4
                // untouched.
                n = std::clamp<int>(p.m_ColCount, 1, 4);
                if (cursor)
                {
                    std::memcpy(values, *cursor, 16);
                    *cursor += 16;
                }
                else if (builtinVectors && GetPropertyIdKind(p.m_Name) == kShaderPropKindVector)
                    std::memcpy(values, builtinVectors + 4 * size_t(GetPropertyIdIndex(p.m_Name)), 16);
                else
                    continue;
            }
            else
            {
                n = std::clamp<int>(int(p.m_RowCount) * int(p.m_ColCount), 1, 16);
                if (cursor)
                {
                    // A matrix is preceded by its float count, so 16 floats take 4 + 64 = 68
                    // bytes. With a count of 20, 16 are copied but the cursor still passes all 20;
                    // a negative count is read as 0.
                    int32_t floats = 0;
                    std::memcpy(&floats, *cursor, 4);
                    floats = std::max(floats, 0);
                    std::memcpy(values, *cursor + 4, 4 * size_t(std::min(floats, 16)));
                    *cursor += 4 + 4 * size_t(floats);
                    // A 4 by 4 matrix sent with 12 floats writes only those 12, and the rest of
                    // its place keeps what the block held.
                    n = std::min(n, floats);
                }
                else if (builtinMatrices && GetPropertyIdKind(p.m_Name) == kShaderPropKindMatrix)
                    std::memcpy(values, builtinMatrices + 16 * size_t(GetPropertyIdIndex(p.m_Name)), 64);
                else
                    continue;
            }
            // A negative index means there is no place in the block. The test comes after the
            // read, since the cursor must pass the skipped value for the next one to be found.
            if (p.m_Index < 0)
                continue;
            StoreValues(base + p.m_Index, p.m_Type, values, n);
        }
    };
    writeList(params.GetValueParams());
    for (const GpuProgramParameterSet::ConstantBufferParameters& cb : params.GetConstantBuffers())
        writeList(cb.m_ValueParams);
}

void GpuProgramMetal::ApplyGpuProgram(const GpuProgramParameterSet& params, const uint8_t* paramsBuffer)
{
    if (!paramsBuffer)
        return;
    const uint8_t* cursor = paramsBuffer;
    WriteValues(params, &cursor, nullptr, nullptr);
    for (const GpuProgramParameterSet::TextureParameter& t : params.GetTextureParams())
    {
        TextureBinding binding;
        // The binding is copied out because the position after variable-length constants need not
        // be aligned for the structure.
        std::memcpy(&binding, cursor, sizeof(binding));
        cursor += sizeof(binding);
        const int dimension = binding.GetDimension();
        m_Device.SetTexture(m_Stage, t.m_Index, t.m_SamplerIndex, binding.texture, dimension,
                            m_Stage == 1 ? 0.0f : binding.mipBias);
        // Texture transforms are passed on only for fragment textures 0 to 7.
        if (m_Stage == 2 && t.m_Index >= 0 && t.m_Index < 8)
            m_Device.SetTextureTransform(t.m_Index, dimension, binding.GetTexGenMode(), binding.IsIdentityMatrix(),
                                         binding.matrix);
    }
}

void GpuProgramMetal::ApplyBuiltinValues(const GpuProgramParameterSet& params, const float* builtinVectors,
                                         const float* builtinMatrices)
{
    WriteValues(params, nullptr, builtinVectors, builtinMatrices);
}

void GpuProgramMetal::ApplyPropertyOverrides(const GpuProgramParameterSet& params,
                                             const std::vector<MaterialPropertyBlock::Property>& properties,
                                             const std::vector<float>& values)
{
    uint8_t* base = m_Device.GetConstantRing().StageData(m_Stage);
    for (const MaterialPropertyBlock::Property& property : properties)
    {
        if (property.offset < 0 || property.count < 0 ||
            size_t(property.offset) + size_t(property.count) > values.size())
            continue;
        const float* value = values.data() + property.offset;
        if (property.type == kPropertyOverrideTexture)
        {
            if (property.count < kPropertyOverrideTextureFloats)
                continue;
            const TextureID id(DecodeTextureOverrideId(value));
            for (const GpuProgramParameterSet::TextureParameter& t : params.GetTextureParams())
                if (t.m_Name == property.nameId)
                    m_Device.SetTexture(m_Stage, t.m_Index, t.m_SamplerIndex, id, DecodeTextureOverrideDimension(value),
                                        0.0f);
            continue;
        }
        const GpuProgramParameterSet::ValueParameter* p = params.FindParam(property.nameId, nullptr);
        // Type 2 is a matrix override and must meet a parameter with more than one row; any other
        // type must meet a single-row one. A missing constant block skips values only, so texture
        // overrides above are still bound.
        if (!p || !base || p->m_Index < 0 || (property.type == 2) != (p->m_RowCount != 1))
            continue;
        // The same limits as in WriteValues keep an override inside its parameter: four floats
        // given to a two-column vector store two.
        const int capacity = p->m_RowCount == 1 ? std::clamp<int>(p->m_ColCount, 1, 4)
                                                : std::clamp<int>(int(p->m_RowCount) * int(p->m_ColCount), 1, 16);
        StoreValues(base + p->m_Index, p->m_Type, value, std::min(capacity, int(property.count)));
    }
}
