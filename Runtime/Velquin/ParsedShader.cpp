// Construction helpers of the parsed shader model: property adders, program parameters and channel
// bindings.
#include "Runtime/Velquin/ParsedShader.h"

#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Velquin/VelquinParse.h"

#include <cstring>

namespace Velquin
{
namespace
{
// Folds only a to z, so the result doesn't depend on the locale. Lengths must match first, so a
// prefix is never equal and the loop stays within both strings.
bool EqualsIgnoreCaseASCII(const std::string& a, const char* b)
{
    size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// Builds the part shared by all property kinds; the adders fill in the default afterwards.
// Recognised attributes turn into flags and are not kept as text: {"hideininspector", "Foo"} gives
// the hide flag and attributes {"Foo"}.
ParserProperty MakeProperty(const std::string& name, const std::string& description,
                            const std::vector<std::string>& attributes, int32_t kind)
{
    ParserProperty p;
    p.name = name;
    p.description = description;
    p.kind = kind;
    for (const std::string& a : attributes)
    {
        if (EqualsIgnoreCaseASCII(a, "HideInInspector"))
            p.flags |= kParserPropertyHideInInspector;
        else if (EqualsIgnoreCaseASCII(a, "PerRendererData"))
            p.flags |= kParserPropertyPerRendererData;
        else
            p.attributes.push_back(a);
    }
    return p;
}
} // namespace

int VertexChannelFromName(const std::string& name) { return ShaderChannelFromName(name); }

// Slot 0 and slots 13 to 28 take any source, even -1; the others depend on the source. Normal (1)
// to slot 3 passes, while normal to slot 4 is refused and, if diagnostics is given, reported as
// "(1 to 4)".
bool IsValidChannelBinding(int source, int target, ParseDiagnostics* diagnostics)
{
    bool valid = target == 0 || (target >= 13 && target <= 28) || (source == kChannelVertex && target == 1) ||
                 (source == kChannelNormal && target == 3) || (source == kChannelColor && target == 2) ||
                 ((source == kChannelTexCoord || source == kChannelTexCoord1 || source == kChannelTangent) &&
                  target >= 4 && target <= 12);
    if (!valid && diagnostics)
        diagnostics->AddShaderError(
            "Invalid channel binding (" + std::to_string(source) + " to " + std::to_string(target) + ")", 0, false);
    return valid;
}

// Binding kChannelTexCoord (3) to slot 4 stores targets[4] = 3 and sets bit 4 of targetMask and
// bit 3 of sourceMask.
bool ParserChannelBindings::Bind(ParserChannelBindings& bindings, int source, int target, bool validate,
                                 ParseDiagnostics* diagnostics)
{
    if (validate && !IsValidChannelBinding(source, target, diagnostics))
        return false;
    // Unvalidated bindings come from the text unchecked: a target outside the slots binds nothing.
    if (target < 0 || target >= kParserChannelTargetCount)
        return false;
    // Slot 0 is accepted and its source counted as used, but the slot itself stays unbound.
    if (target != 0)
    {
        bindings.targets[target] = source;
        bindings.targetMask |= 1u << target;
    }
    // The mask keeps the shift within 0 to 31; a source of -1 would otherwise be a negative shift,
    // which is undefined.
    bindings.sourceMask |= 1u << (source & 31);
    return true;
}

// Slots bound in source win over those in destination; slots holding -1 in source leave
// destination as it was. If slot 4 holds 3 in destination and 4 in source, it ends as 4.
void ParserChannelBindings::Merge(ParserChannelBindings& destination, const ParserChannelBindings& source)
{
    for (int slot = 0; slot < kParserChannelTargetCount; ++slot)
    {
        int channel = source.targets[slot];
        if (channel == -1)
            continue;
        if (slot != 0)
        {
            destination.targets[slot] = channel;
            destination.targetMask |= 1u << slot;
        }
        destination.sourceMask |= 1u << (channel & 31);
    }
}

ParserShaderState MakeDefaultShaderState(const ParseServices& services)
{
    // Without a name callback every id is -1, which turns the fog values into literal zeros and
    // leaves the fog colour at its literal default.
    auto id = [&](const char* name) -> int32_t
    { return services.propertyNameID ? services.propertyNameID(services.user, name) : -1; };
    ParserShaderState s;
    s.fogStart = ParserValue{0, id("vorna_FogStart")};
    s.fogEnd = ParserValue{0, id("vorna_FogEnd")};
    s.fogDensity = ParserValue{0, id("vorna_FogDensity")};
    s.fogColor.vectorProperty = id("vorna_FogColor");
    return s;
}

// Only sets aside capacity to spare early reallocations; the lists start empty and may grow past
// these sizes.
ParserSubProgram::ParserSubProgram()
{
    vectorParams.reserve(8);
    matrixParams.reserve(4);
    textureParams.reserve(4);
}

// value must point to at least four floats; they are copied, so the array needn't outlive the
// call.
void AddColorProperty(PropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, const float value[4])
{
    ParserProperty p = MakeProperty(name, description, attributes, kParserPropertyColor);
    for (int i = 0; i < 4; ++i)
        p.defaultValue[i] = value[i];
    list.push_back(std::move(p));
}

void AddVectorProperty(PropertyList& list, const std::string& name, const std::string& description,
                       const std::vector<std::string>& attributes, const float value[4])
{
    ParserProperty p = MakeProperty(name, description, attributes, kParserPropertyVector);
    for (int i = 0; i < 4; ++i)
        p.defaultValue[i] = value[i];
    list.push_back(std::move(p));
}

// Only component 0 is set; the other three stay 0.
void AddFloatProperty(PropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value)
{
    ParserProperty p = MakeProperty(name, description, attributes, kParserPropertyFloat);
    p.defaultValue[0] = value;
    list.push_back(std::move(p));
}

void AddRangeProperty(PropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value, float minimum, float maximum)
{
    ParserProperty p = MakeProperty(name, description, attributes, kParserPropertyRange);
    // Slot order is default, minimum, maximum, stored as given: 0.5 in the range 0 to 1 becomes
    // {0.5, 0, 1, 0}.
    p.defaultValue = {value, minimum, maximum, 0.0f};
    list.push_back(std::move(p));
}

// The numeric defaults stay 0 here; a texture's default lives in textureDefault.
void AddTextureProperty(PropertyList& list, const std::string& name, const std::string& description,
                        const std::vector<std::string>& attributes, const ParserTextureDefault& texture)
{
    ParserProperty p = MakeProperty(name, description, attributes, kParserPropertyTexture);
    p.textureDefault = texture;
    list.push_back(std::move(p));
}

// Call order decides the destination: before the first AddConstantBuffer a parameter joins the
// sub-program's own list, afterwards the most recently added buffer.
void AddVectorParam(ParserSubProgram& sp, int dataType, int index, int dimension, const std::string& name)
{
    ParserVectorParam v{name, dataType, index, dimension};
    if (!sp.constantBuffers.empty())
        sp.constantBuffers.back().vectorParams.push_back(std::move(v));
    else
        sp.vectorParams.push_back(std::move(v));
}

// Chooses its destination in the same way as AddVectorParam, so both kinds of parameter land in
// the same buffer.
void AddMatrixParam(ParserSubProgram& sp, int dataType, int index, const std::string& name, int rows)
{
    ParserMatrixParam m{name, dataType, index, rows};
    if (!sp.constantBuffers.empty())
        sp.constantBuffers.back().matrixParams.push_back(std::move(m));
    else
        sp.matrixParams.push_back(std::move(m));
}

void AddTextureParam(ParserSubProgram& sp, int unit, const std::string& name, int dimension, int sampler)
{
    // The braces follow the struct's member order, with sampler before dimension, unlike the
    // arguments. Both are ints, so a swap would compile unnoticed.
    sp.textureParams.push_back(ParserTextureParam{name, unit, sampler, dimension});
}

// Like textures, buffers stay on the sub-program even after a constant buffer has been added.
void AddBufferParam(ParserSubProgram& sp, int index, const std::string& name)
{
    sp.bufferParams.push_back(ParserBufferParam{name, index});
}

// The new buffer becomes the target of later vector and matrix parameters, so it must be added
// before its members.
void AddConstantBuffer(ParserSubProgram& sp, const std::string& name, int size)
{
    ParserConstantBuffer cb;
    cb.name = name;
    cb.size = size;
    sp.constantBuffers.push_back(std::move(cb));
}

// Records a name and index without looking the name up among the constant buffers, and doesn't
// change which buffer receives parameters.
void AddConstantBufferBinding(ParserSubProgram& sp, const std::string& name, int index)
{
    sp.constantBufferBindings.push_back(ParserConstantBufferBinding{name, index});
}
} // namespace Velquin
