// Pass render state: conversion from the parsed state, device state objects per key, support and apply.
//
// Rules kept: queue offsets and depth biases beyond the Int32 range saturate; NaN render-state values give the
// lowest code.
#include "Runtime/Shaders/ShaderState.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Hash.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Velquin/ParsedShader.h"

namespace Velquin
{
// Turns a pass's parsed render state into runtime values, each a literal or a property name, and
// applies them when the pass is drawn. BuildFromParsed fills the values and creates the device
// state objects for key 0; CollectStateProperties must run after it, because it reads those values
// to decide whether every draw needs its own key. SetProgram attaches the programs that ApplyState
// later narrows to one variant per slot. ApplyState resolves values against the given property
// sheet, but while the device is recording, fog, material, colour and alpha reference go to it
// unresolved together with a sheet. Blend, depth, raster and stencil objects are kept in
// m_DeviceStates, one entry per key.
bool g_PassStencilEnabled = true;
// Used by passes whose own fog mode is -1; 0 means no fog.
int32_t g_SceneFogMode = 0;

namespace
{
// Accepts only user names. The literal marker -1 fails, and so do built-in names: kind 1 starts at
// 0x40000000, above the limit, and kinds 2 and 3 set the sign bit, which makes the id negative.
bool IsUserStateProperty(int32_t id) { return id >= 0 && id <= 0x3FFFFFFF; }

// Keeps the order of first appearance. For the state property names that order matters, since
// HashFloatProperties hashes the values in list order.
void AppendAbsent(std::vector<int32_t>& list, int32_t id)
{
    if (std::find(list.begin(), list.end(), id) == list.end())
        list.push_back(id);
}

// A draw-time property of the state: into the pass's dependent set, and the subshader's state names.
void Record(int32_t id, int32_t size, std::vector<int32_t>& names, SortedPropertySet& dependent)
{
    if (!IsUserStateProperty(id))
        return;
    dependent.Insert(id, size);
    AppendAbsent(names, id);
}

void RecordValue(const ShaderValue& v, std::vector<int32_t>& names, SortedPropertySet& dependent)
{
    Record(v.nameId, 4, names, dependent);
}

// A whole-vector name overrides the components, so it is recorded once with 16 bytes; otherwise
// each named component is recorded with 4.
void RecordColor(const ShaderColor& c, std::vector<int32_t>& names, SortedPropertySet& dependent)
{
    if (c.nameId != -1)
    {
        Record(c.nameId, 16, names, dependent);
        return;
    }
    for (const ShaderValue* v : {&c.x, &c.y, &c.z, &c.w})
        RecordValue(*v, names, dependent);
}

ShaderValue Literal(float v)
{
    ShaderValue value;
    value.val = v;
    value.nameId = -1;
    return value;
}

ShaderColor StateLiteralColor(float x, float y, float z, float w)
{
    ShaderColor c;
    c.x = Literal(x), c.y = Literal(y), c.z = Literal(z), c.w = Literal(w);
    c.nameId = -1;
    return c;
}

// Truncated toward zero, then clamped; values outside the integer range saturate.
int32_t TruncateClamp(float v, int32_t lo, int32_t hi)
{
    // Only NaN differs from itself. It has to leave here, because it would fail both range tests
    // below and reach the integer cast, which is undefined for it.
    if (!(v == v))
        return lo;
    const float t = std::trunc(v);
    if (t <= float(lo))
        return lo;
    // float(INT32_MAX) rounds up to 2147483648, which no longer fits an int32_t. Testing with >=
    // returns hi for that value instead of casting it; the next smaller float, 2147483520, casts
    // without loss.
    if (t >= float(hi))
        return hi;
    return int32_t(t);
}

int32_t TruncateSaturate(float v)
{
    return TruncateClamp(v, INT32_MIN, INT32_MAX);
}

ShaderStencilGroup ConvertStencilGroup(const ParserStencilGroup& g)
{
    ShaderStencilGroup out;
    out.comparison = ConvertParserValue(g.comparison);
    out.pass = ConvertParserValue(g.pass);
    out.fail = ConvertParserValue(g.fail);
    out.zFail = ConvertParserValue(g.zFail);
    return out;
}

// Comparison codes run from 0 to 8 and operation codes from 0 to 7; anything beyond is clamped, so
// a property value of 9.5 gives comparison 8.
void ResolveStencilFace(const ShaderStencilGroup& g, const PropertySheet* sheet, GfxStencilFace& face)
{
    face.func = TruncateClamp(ResolveShaderValue(g.comparison, sheet), 0, 8);
    face.passOp = TruncateClamp(ResolveShaderValue(g.pass, sheet), 0, 7);
    face.failOp = TruncateClamp(ResolveShaderValue(g.fail, sheet), 0, 7);
    face.zFailOp = TruncateClamp(ResolveShaderValue(g.zFail, sheet), 0, 7);
}

// The recording calls take a sheet by reference, so a null sheet becomes the global one, or a
// static empty one when there is no global sheet either. The static outlives the call, so the
// reference stays valid.
const PropertySheet& SheetOrGlobal(const PropertySheet* sheet)
{
    static PropertySheet empty;
    return sheet ? *sheet : g_GlobalProperties ? *g_GlobalProperties : empty;
}

// A recording device gets the unresolved values and a sheet, any other device the resolved
// numbers. The material, colour and blend helpers below split the same way.
void ApplyShaderFog(GfxDevice& device, int32_t mode, const ShaderState& s, const PropertySheet* sheet)
{
    if (device.IsRecording())
    {
        device.RecordEnableFog(mode, s.m_FogStart, s.m_FogEnd, s.m_FogDensity, s.m_FogColor, SheetOrGlobal(sheet));
        return;
    }
    GfxFogParams fog;
    fog.fogMode = mode;
    fog.start = ResolveShaderValue(s.m_FogStart, sheet);
    fog.end = ResolveShaderValue(s.m_FogEnd, sheet);
    fog.density = ResolveShaderValue(s.m_FogDensity, sheet);
    ResolveShaderColor(s.m_FogColor, sheet, fog.color);
    device.EnableFog(fog);
}

void ApplyShaderMaterial(GfxDevice& device, const ShaderState& s, const PropertySheet* sheet)
{
    if (device.IsRecording())
    {
        device.RecordSetMaterial(s.m_Ambient, s.m_Diffuse, s.m_Specular, s.m_Emission, s.m_Shininess,
                                 SheetOrGlobal(sheet));
        return;
    }
    float ambient[4], diffuse[4], specular[4], emission[4];
    ResolveShaderColor(s.m_Ambient, sheet, ambient);
    ResolveShaderColor(s.m_Diffuse, sheet, diffuse);
    ResolveShaderColor(s.m_Specular, sheet, specular);
    ResolveShaderColor(s.m_Emission, sheet, emission);
    device.SetMaterial(ambient, diffuse, specular, emission, ResolveShaderValue(s.m_Shininess, sheet));
}

void ApplyShaderColor(GfxDevice& device, const ShaderColor& color, const PropertySheet* sheet)
{
    if (device.IsRecording())
    {
        device.RecordSetColor(color, SheetOrGlobal(sheet));
        return;
    }
    float c[4];
    ResolveShaderColor(color, sheet, c);
    device.SetColor(c);
}

void ApplyShaderBlendState(GfxDevice& device, const DeviceBlendState* state, const ShaderValue& alphaRef,
                           const PropertySheet* sheet)
{
    if (device.IsRecording())
        device.RecordSetBlendState(state, alphaRef, SheetOrGlobal(sheet));
    else
        device.SetBlendState(state, ResolveShaderValue(alphaRef, sheet));
}
} // namespace

// A property id of -1 marks a literal. For a named value the parsed number is dropped and val is
// 0, so the result depends only on the lookup in ResolveShaderValue.
ShaderValue ConvertParserValue(const ParserValue& value)
{
    ShaderValue out;
    out.nameId = value.property;
    out.val = value.property == -1 ? value.value : 0.0f;
    return out;
}

ShaderColor ConvertParserColor(const ParserColor& color)
{
    ShaderColor out;
    // The vector name takes precedence: the components become literal zeros without names, so
    // RecordColor and ResolveShaderColor see just the one name.
    if (color.vectorProperty != -1)
    {
        out = StateLiteralColor(0, 0, 0, 0);
        out.nameId = color.vectorProperty;
        return out;
    }
    out.x = ConvertParserValue(color.x);
    out.y = ConvertParserValue(color.y);
    out.z = ConvertParserValue(color.z);
    out.w = ConvertParserValue(color.w);
    out.nameId = -1;
    return out;
}

// The source of the hit is ignored, so a value from the global sheet or the built-ins counts as
// much as one from the given sheet. A null result reads as 0.
float ResolveShaderValue(const ShaderValue& value, const PropertySheet* sheet)
{
    if (value.nameId == -1)
        return value.val;
    int source = 0;
    const float* f = PropertySheet::FindFloat(sheet, value.nameId, &source);
    return f != nullptr ? *f : 0.0f;
}

void ResolveShaderColor(const ShaderColor& color, const PropertySheet* sheet, float out[4])
{
    if (color.nameId != -1)
    {
        int source = 0;
        const float* v = PropertySheet::FindVector(sheet, color.nameId, &source);
        for (int i = 0; i < 4; ++i)
            out[i] = v != nullptr ? v[i] : 0.0f;
        return;
    }
    out[0] = ResolveShaderValue(color.x, sheet);
    out[1] = ResolveShaderValue(color.y, sheet);
    out[2] = ResolveShaderValue(color.z, sheet);
    out[3] = ResolveShaderValue(color.w, sheet);
}

// Compares literals only: a group with any named value is never default, even if the property
// would resolve to the default number. MakeStencilDescription therefore enables stencil for it.
bool ShaderStencilGroup::IsDefault() const
{
    return comparison.nameId == -1 && comparison.val == 8.0f && pass.nameId == -1 && pass.val == 0.0f &&
           fail.nameId == -1 && fail.val == 0.0f && zFail.nameId == -1 && zFail.val == 0.0f;
}

// The stencil groups start out equal to what IsDefault tests for, so a state that was never built
// describes a disabled stencil. No device objects are created here.
ShaderState::ShaderState()
{
    m_AlphaTestReference = Literal(0);
    m_Shininess = Literal(0);
    m_Color = m_Diffuse = m_Ambient = m_Specular = m_Emission = StateLiteralColor(0, 0, 0, 1);
    m_StencilReference = Literal(0);
    m_FogStart = Literal(0);
    m_FogEnd = Literal(1);
    m_FogDensity = Literal(1);
    m_FogColor = StateLiteralColor(0, 0, 0, 0);
    for (ShaderValue& v : m_Blend)
        v = Literal(0);
    m_DepthWrite = m_DepthFunc = Literal(0);
    m_Cull = m_OffsetUnits = m_OffsetFactor = Literal(0);
    m_StencilReadMask = m_StencilWriteMask = Literal(255);
    for (ShaderStencilGroup& g : m_Stencil)
        g.comparison = Literal(8), g.pass = g.fail = g.zFail = Literal(0);
}

ShaderState::~ShaderState() { ReleaseDeviceResources(); }

// Only values resolved at draw time outside the state objects are recorded here. Properties baked
// into blend, depth, raster and stencil objects do not enter the dependent set;
// CollectStateProperties adds their names to the shader's list.
void ShaderState::BuildFromParsed(const ParserShaderState& p, std::vector<int32_t>& names, SortedPropertySet& dependent)
{
    m_AlphaTestReference = ConvertParserValue(p.alphaTestReference);
    RecordValue(m_AlphaTestReference, names, dependent);
    m_Shininess = ConvertParserValue(p.shininess);
    RecordValue(m_Shininess, names, dependent);
    m_Lighting = p.lighting;
    m_Color = ConvertParserColor(p.constantColor);
    m_Diffuse = ConvertParserColor(p.diffuse);
    m_Ambient = ConvertParserColor(p.ambient);
    m_Specular = ConvertParserColor(p.specular);
    m_Emission = ConvertParserColor(p.emission);
    for (const ShaderColor* c : {&m_Color, &m_Diffuse, &m_Ambient, &m_Specular, &m_Emission})
        RecordColor(*c, names, dependent);
    m_SeparateSpecular = p.separateSpecular;
    m_FogStart = ConvertParserValue(p.fogStart);
    m_FogEnd = ConvertParserValue(p.fogEnd);
    m_FogDensity = ConvertParserValue(p.fogDensity);
    for (const ShaderValue* v : {&m_FogStart, &m_FogEnd, &m_FogDensity})
        RecordValue(*v, names, dependent);
    m_FogColor = ConvertParserColor(p.fogColor);
    RecordColor(m_FogColor, names, dependent);
    m_FogMode = p.fogMode;
    m_ColorMaterialMode = p.colorMaterialMode;
    m_StencilReference = ConvertParserValue(p.stencilReference);
    RecordValue(m_StencilReference, names, dependent);
    m_Cull = ConvertParserValue(p.cull);
    m_OffsetUnits = ConvertParserValue(p.offsetUnits);
    m_OffsetFactor = ConvertParserValue(p.offsetFactor);
    // The slots of m_Blend are a fixed layout shared with MakeBlendDescription and
    // CollectStateProperties: 0 to 3 factors, 4 and 5 operations, 6 colour mask, 7 alpha test
    // function, 8 alpha-to-mask. Renumbering one place means changing all of them.
    m_Blend[7] = ConvertParserValue(p.alphaTestFunction);
    m_Blend[0] = ConvertParserValue(p.blendSource);
    m_Blend[1] = ConvertParserValue(p.blendDestination);
    m_Blend[2] = ConvertParserValue(p.alphaBlendSource);
    m_Blend[3] = ConvertParserValue(p.alphaBlendDestination);
    m_Blend[6] = ConvertParserValue(p.colorMask);
    m_Blend[8] = ConvertParserValue(p.alphaToMask);
    m_Blend[4] = ConvertParserValue(p.blendOperation);
    m_Blend[5] = ConvertParserValue(p.alphaBlendOperation);
    m_DepthFunc = ConvertParserValue(p.zTest);
    m_DepthWrite = ConvertParserValue(p.zWrite);
    m_StencilReadMask = ConvertParserValue(p.stencilReadMask);
    m_StencilWriteMask = ConvertParserValue(p.stencilWriteMask);
    for (int i = 0; i < 3; ++i)
        m_Stencil[i] = ConvertStencilGroup(p.stencil[size_t(i)]);
    // Named values are resolved against the global sheet here, so the key 0 objects fit a draw
    // only as far as its properties agree with that sheet.
    CreateDeviceStates(0, g_GlobalProperties);
}

// Each code is truncated and clamped to its own range, so a property value of 12.7 for a blend
// factor gives 10 and -3 gives 0.
GfxBlendState ShaderState::MakeBlendDescription(const PropertySheet* sheet) const
{
    GfxBlendState d;
    d.srcBlend = TruncateClamp(ResolveShaderValue(m_Blend[0], sheet), 0, 10);
    d.dstBlend = TruncateClamp(ResolveShaderValue(m_Blend[1], sheet), 0, 10);
    d.srcBlendAlpha = TruncateClamp(ResolveShaderValue(m_Blend[2], sheet), 0, 10);
    d.dstBlendAlpha = TruncateClamp(ResolveShaderValue(m_Blend[3], sheet), 0, 10);
    d.blendOp = TruncateClamp(ResolveShaderValue(m_Blend[4], sheet), 0, 20);
    d.blendOpAlpha = TruncateClamp(ResolveShaderValue(m_Blend[5], sheet), 0, 20);
    d.renderTargetWriteMask = TruncateClamp(ResolveShaderValue(m_Blend[6], sheet), 0, 15);
    d.alphaTest = TruncateClamp(ResolveShaderValue(m_Blend[7], sheet), 0, 8);
    // Any nonzero value switches this on, even 0.5, which truncation would have turned into 0.
    d.reserved = ResolveShaderValue(m_Blend[8], sheet) != 0.0f ? 1 : 0; // alpha-to-mask
    return d;
}

GfxDepthState ShaderState::MakeDepthDescription(const PropertySheet* sheet) const
{
    GfxDepthState d;
    d.depthWrite = ResolveShaderValue(m_DepthWrite, sheet) != 0.0f ? 1 : 0;
    d.depthFunc = TruncateClamp(ResolveShaderValue(m_DepthFunc, sheet), 0, 8);
    return d;
}

// The constant bias is a whole number, so -1.9 becomes -1, while the slope-scaled bias keeps its
// fraction.
GfxRasterState ShaderState::MakeRasterDescription(const PropertySheet* sheet) const
{
    GfxRasterState d;
    d.cullMode = TruncateClamp(ResolveShaderValue(m_Cull, sheet), 0, 2);
    d.depthBias = TruncateSaturate(ResolveShaderValue(m_OffsetUnits, sheet));
    d.slopeScaledDepthBias = ResolveShaderValue(m_OffsetFactor, sheet);
    return d;
}

// Group 0 is the general setting, 1 the front face and 2 the back face. A general group that is
// not default replaces one or both face groups depending on the cull mode.
GfxStencilState ShaderState::MakeStencilDescription(const PropertySheet* sheet) const
{
    GfxStencilState d;
    d.stencilEnable = 0;
    // Saturates first and then keeps the low 8 bits, so the mask wraps instead of clamping: 255
    // gives 0xFF, 256 gives 0 and -1 gives 0xFF.
    d.readMask = uint8_t(TruncateSaturate(ResolveShaderValue(m_StencilReadMask, sheet)) & 0xFF);
    d.writeMask = uint8_t(TruncateSaturate(ResolveShaderValue(m_StencilWriteMask, sheet)) & 0xFF);
    const ShaderStencilGroup& general = m_Stencil[0];
    const ShaderStencilGroup* front = &m_Stencil[1];
    const ShaderStencilGroup* back = &m_Stencil[2];
    if (!general.IsDefault())
    {
        // The cull mode is resolved from the same sheet, so a property that changes culling can
        // also change the stencil object. Cull 0 puts the general group on both faces, 1 on the
        // back only, and 2 on the front only, leaving the other face its own group.
        switch (TruncateClamp(ResolveShaderValue(m_Cull, sheet), 0, 2))
        {
        case 0:
            front = back = &general;
            break;
        case 1:
            back = &general;
            break;
        default:
            front = &general;
            break;
        }
    }
    // A face whose group is default keeps the descriptor's initial values; one group that is not
    // default is enough to enable stencil for the whole object.
    d.front = GfxStencilFace();
    d.back = GfxStencilFace();
    if (!front->IsDefault())
    {
        ResolveStencilFace(*front, sheet, d.front);
        d.stencilEnable = 1;
    }
    if (!back->IsDefault())
    {
        ResolveStencilFace(*back, sheet, d.back);
        d.stencilEnable = 1;
    }
    return d;
}

// Does nothing when the key already has an entry, so the key must stand for the property values in
// the sheet: the same key with other values would keep the old objects. The append may move the
// entries, so pointers into m_DeviceStates do not survive this call.
void ShaderState::CreateDeviceStates(int32_t key, const PropertySheet* sheet)
{
    for (const DeviceStates& entry : m_DeviceStates)
        if (entry.key == key)
            return;
    GfxDevice& device = GetGfxDevice();
    DeviceStates entry;
    entry.key = key;
    entry.blend = device.CreateBlendState(MakeBlendDescription(sheet));
    entry.depth = device.CreateDepthState(MakeDepthDescription(sheet));
    entry.raster = device.CreateRasterState(MakeRasterDescription(sheet));
    entry.stencil = device.CreateStencilState(MakeStencilDescription(sheet));
    m_DeviceStates.push_back(entry);
}

// Gathers the user properties baked into the state objects and decides whether the caller's key
// can be relied on. It can if the defaults sheet itself holds every one of them; a property found
// only globally, among the built-ins or nowhere forces a key computed per draw.
void ShaderState::CollectStateProperties(const PropertySheet* defaults, std::vector<int32_t>& shaderNames)
{
    // This list starts over on each call, while shaderNames keeps growing across the calls it is
    // passed to.
    m_StatePropertyNames.clear();
    m_NeedsPerDrawKey = false;
    // The order here fixes the order of names and so the hash. The alpha test and stencil
    // references are left out because ApplyState passes them beside the objects, so changing them
    // needs no new object.
    std::vector<const ShaderValue*> visited = {&m_Blend[7], &m_Blend[0], &m_Blend[1], &m_Blend[2], &m_Blend[3],
                                               &m_Blend[6], &m_Blend[8], &m_Blend[4], &m_Blend[5], &m_DepthWrite,
                                               &m_DepthFunc, &m_Cull, &m_OffsetUnits, &m_OffsetFactor,
                                               &m_StencilReadMask, &m_StencilWriteMask};
    for (const ShaderStencilGroup& g : m_Stencil)
        for (const ShaderValue* v : {&g.comparison, &g.pass, &g.fail, &g.zFail})
            visited.push_back(v);
    for (const ShaderValue* v : visited)
    {
        // Literals never change and built-in names are not tracked, so neither affects the key.
        if (!IsUserStateProperty(v->nameId))
            continue;
        AppendAbsent(m_StatePropertyNames, v->nameId);
        int source = kPropertySourceNowhere;
        if (defaults == nullptr || PropertySheet::FindFloat(defaults, v->nameId, &source) == nullptr ||
            source != kPropertySourceSheet)
            m_NeedsPerDrawKey = true;
    }
    for (int32_t id : m_StatePropertyNames)
        AppendAbsent(shaderNames, id);
}

// Returns the program's source channels, or 0 when it is not taken. An unsupported program leaves
// its slot as it was but makes IsSupported fail for the whole state.
uint32_t ShaderState::SetProgram(int type, Program* program)
{
    if (program == nullptr || type < 0 || type >= 6)
        return 0;
    if (!program->IsSupported())
    {
        m_Unsupported = true;
        return 0;
    }
    if (m_Programs[type] != nullptr)
        m_Programs[type]->Release();
    // The slot owns this reference until another program replaces it or ReleaseDeviceResources
    // runs.
    program->AddRef();
    m_Programs[type] = program;
    // This call also refreshes the program's shadow-keyword flag, which HasShadowVariants reads
    // later.
    return program->GetChannels();
}

// Drops the program references and clears the slots, so the destructor can run after an explicit
// call without releasing twice.
void ShaderState::ReleaseDeviceResources()
{
    for (Program*& program : m_Programs)
        if (program != nullptr)
        {
            program->Release();
            program = nullptr;
        }
}

// Checks the blend state against the device's capabilities. Named values are judged by what the
// global sheet holds at the time of the call.
bool ShaderState::IsSupported() const
{
    if (m_Unsupported)
        return false;
    // Without device states nothing has been built yet, so there is no blend state to reject.
    if (m_DeviceStates.empty())
        return true;
    const GfxBlendState d = MakeBlendDescription(g_GlobalProperties);
    const GraphicsCaps& caps = gGraphicsCaps;
    if (!caps.hasBlendColorFactors && (d.srcBlend == kBlendSrcColor || d.srcBlend == kBlendOneMinusSrcColor ||
                                       d.dstBlend == kBlendDstColor || d.dstBlend == kBlendOneMinusDstColor))
        return false;
    // Without separate alpha blending, the alpha factors and operation must equal the colour ones.
    if (!caps.hasSeparateAlphaBlend &&
        (d.srcBlendAlpha != d.srcBlend || d.dstBlendAlpha != d.dstBlend || d.blendOpAlpha != d.blendOp))
        return false;
    for (int op : {d.blendOp, d.blendOpAlpha})
    {
        if ((op == kBlendOpSub || op == kBlendOpRevSub) && !caps.hasBlendSubtract)
            return false;
        if ((op == kBlendOpMin || op == kBlendOpMax) && !caps.hasBlendMinMax)
            return false;
    }
    // The description is already clamped to 20, so in effect the lower bound decides.
    if (d.blendOp >= 5 && d.blendOp <= 20 && !caps.hasLogicalBlendOps)
        return false;
    return true;
}

bool ShaderState::HasShadowVariants() const
{
    for (Program* program : m_Programs)
        if (program != nullptr && program->UsesShadowKeywords())
            return true;
    return false;
}

// Fills all six slots, with null where no program is set, using the current global keywords.
void ShaderState::SelectSubPrograms(SubProgram* out[6], const RuntimeShader* shader) const
{
    for (int i = 0; i < 6; ++i)
        out[i] = m_Programs[i] != nullptr ? m_Programs[i]->GetMatchingSubProgram(g_ShaderKeywords) : nullptr;
    // The replacement below needs all of this: a program in slot 2, none in slot 1, and a GPU
    // program of the linked GLSL type. Everything else keeps the variants chosen above.
    SubProgram* fragment = out[2];
    if (fragment == nullptr || out[1] != nullptr || fragment->GetGpuProgram() == nullptr ||
        fragment->GetGpuProgram()->GetProgramType() != kShaderTypeGLSLLinked)
        return;
    // A combined GLSL program in the fragment slot alone cannot draw: the error shader's programs stand in.
    const RuntimeShader* error = GetErrorShaderRuntime();
    // Stays null when there is no error shader, when it is the shader being applied, or when it
    // has no pass. All six slots then end up null.
    const Pass* errorPass = nullptr;
    if (error != nullptr && error != shader && !error->GetSubShaders().empty())
    {
        const SubShader& sub = *error->GetSubShaders()[size_t(error->GetActiveSubShaderIndex())];
        if (sub.GetPassCount() > 0)
            errorPass = sub.GetPass(0);
    }
    for (int i = 0; i < 6; ++i)
    {
        Program* p = errorPass != nullptr ? errorPass->GetState().GetProgram(i) : nullptr;
        // Takes the first variant whatever the keywords are.
        out[i] = p != nullptr && p->GetSubProgramCount() > 0 ? p->GetSubProgram(0) : nullptr;
    }
    QueueForErrorShader(shader);
}

// The returned vertex channels belong to the selected variant of slot 1, so the pointer is valid
// only as long as that sub-program; it is null when the slot is empty.
const VertexChannelBindings* ShaderState::ApplyState(int32_t key, const PropertySheet* sheet, const RuntimeShader* shader)
{
    GfxDevice& device = GetGfxDevice();
    // Fog has to be set before the shaders: SetShadersOnDevice reads the fog mode back from the
    // device to choose a parameter set and would otherwise see the mode of an earlier draw.
    const int32_t fogMode = m_FogMode == -1 ? g_SceneFogMode : m_FogMode;
    if (fogMode != 0)
        ApplyShaderFog(device, fogMode, *this, sheet);
    else
        device.DisableFog();

    SubProgram* selected[6];
    SelectSubPrograms(selected, shader);
    SetShadersOnDevice(device, selected, sheet);
    const VertexChannelBindings* result = selected[1] != nullptr ? &selected[1]->GetChannels() : nullptr;

    device.SetFFLighting(m_Lighting, m_SeparateSpecular, m_ColorMaterialMode);
    // Material colours are sent when lighting is on or the pass has a program in slot 1; otherwise
    // the device keeps its previous material.
    if (m_Lighting || m_Programs[1] != nullptr)
        ApplyShaderMaterial(device, *this, sheet);
    ApplyShaderColor(device, m_Color, sheet);

    // The caller's key is replaced by a hash of the current property values. New objects are made
    // only the first time a combination of values appears.
    if (m_NeedsPerDrawKey)
    {
        key = int32_t(HashFloatProperties(m_StatePropertyNames, sheet));
        CreateDeviceStates(key, sheet);
    }
    if (m_DeviceStates.empty())
        CreateDeviceStates(key, sheet);
    // Taken after the creation calls, since those may move the entries. A key without an entry
    // falls back to the first one, which after BuildFromParsed is the key 0 set.
    const DeviceStates* entry = &m_DeviceStates.front();
    for (const DeviceStates& e : m_DeviceStates)
        if (e.key == key)
        {
            entry = &e;
            break;
        }
    ApplyShaderBlendState(device, entry->blend, m_AlphaTestReference, sheet);
    device.SetDepthState(entry->depth);
    device.SetRasterState(entry->raster);
    // When the flag is off, the device's stencil state is left untouched rather than disabled.
    if (g_PassStencilEnabled)
        device.SetStencilState(entry->stencil, TruncateSaturate(ResolveShaderValue(m_StencilReference, sheet)));
    return result;
}

// Hashes the raw float bits in list order, so equal keys need the same names in the same order,
// and 0.0 and -0.0 give different keys. An empty list gives 0, the key BuildFromParsed uses.
uint32_t HashFloatProperties(const std::vector<int32_t>& names, const PropertySheet* sheet)
{
    if (names.empty())
        return 0;
    std::vector<float> values(names.size());
    for (size_t i = 0; i < names.size(); ++i)
    {
        int source = 0;
        const float* f = PropertySheet::FindFloat(sheet, names[i], &source);
        values[i] = f != nullptr ? *f : 0.0f;
    }
    return MurmurHash2A(values.data(), values.size() * sizeof(float), 0x9747B28Cu);
}

// A device that is not threadable gets the sub-programs and the sheet as they are. For a
// threadable one, the parameter values are resolved into byte buffers here, so the device receives
// finished values instead of the sheet.
void SetShadersOnDevice(GfxDevice& device, SubProgram* programs[6], const PropertySheet* sheet)
{
    if (!device.IsThreadable())
    {
        device.SetShadersMainThread(programs, sheet);
        return;
    }
    auto& threadable = static_cast<GfxThreadableDevice&>(device);
    const int32_t renderer = device.GetRenderer();
    const bool perFogMode = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt ||
                            renderer == kGfxRendererOpenGLES30;
    // The listed OpenGL ES renderers keep a parameter set per fog mode, from 0 to 3; others use
    // set 0. A device mode of -1 becomes 0 and 5 becomes 3.
    const int32_t fogMode = perFogMode ? std::clamp(device.GetFogParams().fogMode, 0, 3) : 0;
    GpuProgram* gpu[6] = {};
    const GpuProgramParameterSet* sets[6] = {};
    const uint8_t* buffers[6] = {};
    // These buffers are freed on return, so SetShadersThreadable has to be finished with the bytes
    // by then.
    std::vector<uint8_t> storage[6];
    for (int i = 0; i < 6; ++i)
    {
        SubProgram* sp = programs[i];
        if (sp == nullptr || sp->GetGpuProgram() == nullptr)
            continue;
        // The set for a fog mode other than 0 has to be created before GetParams asks for it.
        if (fogMode != 0)
            threadable.CreateShaderParameters(sp, fogMode);
        GpuProgramParameterSet& params = sp->GetParams(fogMode);
        // Comes before the size is read, so the buffer is measured on parameters that are already
        // made ready.
        params.MakeReadyIfChanged();
        // A negative size counts as 0, and the 16 extra bytes give even a program without values a
        // real buffer.
        storage[i].resize(size_t(std::max(params.GetValuesSize(), 0)) + 16);
        bool missingTexture = false;
        // A missing texture is reported but does not stop the program from being set.
        params.PrepareValues(sheet, storage[i].data(), storage[i].data(), nullptr, &missingTexture);
        gpu[i] = sp->GetGpuProgram();
        sets[i] = &params;
        buffers[i] = storage[i].data();
    }
    const VertexChannelBindings* inputs = programs[1] != nullptr ? &programs[1]->GetChannels() : nullptr;
    threadable.SetShadersThreadable(inputs, gpu, sets, buffers);
}
} // namespace Velquin
