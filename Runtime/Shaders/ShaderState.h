// The render state of a pass: blending, depth, culling, depth offset, stencil, alpha test, fog,
// fixed-function lighting and material, the constant colour, and the six program slots. Every value is a
// literal or bound to a material property; the device's immutable state objects are made per set of
// property values (a state key) and kept in a small cache. Main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

class GfxDevice;
struct SortedPropertySet;
struct VertexChannelBindings;

namespace Velquin
{
class Program;
class SubProgram;
class RuntimeShader;
struct ParserShaderState;
struct ParserValue;
struct ParserColor;

// A literal (property -1) or the value of a property; ShaderColor: four values or one vector property.
using ShaderValue = FloatPropertyRef;
using ShaderColor = VectorPropertyRef;

ShaderValue ConvertParserValue(const ParserValue& value);
ShaderColor ConvertParserColor(const ParserColor& color);
// A literal gives its value; a bound value the property's float (built-ins, sheet, global sheet, else 0).
float ResolveShaderValue(const ShaderValue& value, const PropertySheet* sheet);
void ResolveShaderColor(const ShaderColor& color, const PropertySheet* sheet, float out[4]);

struct ShaderStencilGroup
{
    ShaderValue comparison, pass, fail, zFail;
    // Comparison the literal 8 (always) and the three operations the literal 0 (keep).
    bool IsDefault() const;
};

// Set while passes apply their stencil state (the deferred-lighting loop clears it part-way).
extern bool g_PassStencilEnabled;
// The scene's fog mode (0 when fog is off), used by states whose fog mode is -1.
extern int32_t g_SceneFogMode;

class ShaderState
{
public:
    struct DeviceStates
    {
        int32_t key = 0;
        const DeviceBlendState* blend = nullptr;
        const DeviceDepthState* depth = nullptr;
        const DeviceRasterState* raster = nullptr;
        const DeviceStencilState* stencil = nullptr;
    };

    ShaderState();
    ~ShaderState();
    ShaderState(const ShaderState&) = delete;
    ShaderState& operator=(const ShaderState&) = delete;

    // Copies every value of the parsed state, records the user properties read at draw time into the
    // pass's dependent set (and the subshader's state names), then makes the device states of key 0
    // against the global sheet.
    void BuildFromParsed(const ParserShaderState& parsed, std::vector<int32_t>& subShaderStateNames,
                         SortedPropertySet& dependent);
    void CreateDeviceStates(int32_t key, const PropertySheet* sheet);
    // Rebuilds the names the device states read and the per-draw-key flag; adds the names to `shaderNames`.
    void CollectStateProperties(const PropertySheet* defaults, std::vector<int32_t>& shaderNames);
    // Installs a program of a type (1-5) with its own reference; a refused program marks the state
    // unsupported. Returns the program's source channels, 0 when not installed.
    uint32_t SetProgram(int type, Program* program);
    void ReleaseDeviceResources();
    bool IsSupported() const;
    bool HasShadowVariants() const;
    // Fog, programs and parameters, lighting, material, colour and the device states of the key. The
    // vertex sub-program's channel bindings, or null.
    const VertexChannelBindings* ApplyState(int32_t key, const PropertySheet* sheet, const RuntimeShader* shader);
    // The sub-programs matching the current keywords, by program type; null where none.
    void SelectSubPrograms(SubProgram* out[6], const RuntimeShader* shader) const;

    Program* GetProgram(int type) const { return type >= 0 && type < 6 ? m_Programs[type] : nullptr; }
    bool HasVertexProgram() const { return m_Programs[1] != nullptr; }
    bool HasFragmentProgram() const { return m_Programs[2] != nullptr; }
    const std::vector<DeviceStates>& GetDeviceStates() const { return m_DeviceStates; }
    const std::vector<int32_t>& GetStatePropertyNames() const { return m_StatePropertyNames; }
    bool NeedsPerDrawKey() const { return m_NeedsPerDrawKey; }
    // The descriptions the device states of a key were made from.
    GfxBlendState MakeBlendDescription(const PropertySheet* sheet) const;
    GfxDepthState MakeDepthDescription(const PropertySheet* sheet) const;
    GfxRasterState MakeRasterDescription(const PropertySheet* sheet) const;
    GfxStencilState MakeStencilDescription(const PropertySheet* sheet) const;

    std::vector<DeviceStates> m_DeviceStates;
    ShaderValue m_AlphaTestReference;
    ShaderValue m_Shininess;
    ShaderColor m_Color, m_Diffuse, m_Ambient, m_Specular, m_Emission;
    ShaderValue m_StencilReference;
    bool m_Lighting = false;
    bool m_SeparateSpecular = false;
    ShaderValue m_FogStart, m_FogEnd, m_FogDensity;
    ShaderColor m_FogColor;
    int32_t m_FogMode = 0;
    int32_t m_ColorMaterialMode = 0;
    Program* m_Programs[6] = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    bool m_Unsupported = false;
    std::vector<int32_t> m_StatePropertyNames;
    bool m_NeedsPerDrawKey = false;
    // Source, destination, alpha source, alpha destination, operation, alpha operation, colour mask,
    // alpha test comparison, alpha-to-mask.
    ShaderValue m_Blend[9];
    ShaderValue m_DepthWrite, m_DepthFunc;
    ShaderValue m_Cull, m_OffsetUnits, m_OffsetFactor;
    ShaderValue m_StencilReadMask, m_StencilWriteMask;
    ShaderStencilGroup m_Stencil[3]; // general, front, back
};

// Hashes the current float values of the names (MurmurHash2A, seed 0x9747B28C); 0 for an empty list.
uint32_t HashFloatProperties(const std::vector<int32_t>& names, const PropertySheet* sheet);
// Binds the six sub-programs and their parameter values resolved through the sheet: a threadable device
// gets resolved programs, parameter sets of its fog mode and value buffers, any other device
// SetShadersMainThread.
void SetShadersOnDevice(GfxDevice& device, SubProgram* programs[6], const PropertySheet* sheet);
} // namespace Velquin
