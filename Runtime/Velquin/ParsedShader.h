// The parsed shader model: plain objects that mirror a Velquin shader text, filled by the parser and
// handed to the conversion, which builds the runtime shader from them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velquin
{
class ParseDiagnostics;
struct ParseServices;

// Interned tag-name id -> interned tag-value id.
using TagMap = std::map<int, int>;

// One render-state value: a literal, or (property != -1) the per-material value of a property.
// Plain aggregates (no member initialisers) so that the parser can hold them in its value stack.
struct ParserValue
{
    float value;
    int32_t property; // FastPropertyName id, -1 for a literal
};

inline ParserValue LiteralValue(float v) { return ParserValue{v, -1}; }

struct ParserColor
{
    ParserValue x, y, z, w;
    int32_t vectorProperty; // -1, or the property the whole colour comes from
};

inline ParserColor LiteralColor(float x, float y, float z, float w)
{
    return ParserColor{LiteralValue(x), LiteralValue(y), LiteralValue(z), LiteralValue(w), -1};
}

enum ParserPropertyKind : int32_t
{
    kParserPropertyColor = 0,
    kParserPropertyVector = 1,
    kParserPropertyFloat = 2,
    kParserPropertyRange = 3,
    kParserPropertyTexture = 4,
};

enum ParserPropertyFlags : int32_t
{
    kParserPropertyHideInInspector = 1,
    kParserPropertyPerRendererData = 2,
};

struct ParserTextureDefault
{
    std::string matrixName;
    std::string defaultTextureName;
    int32_t dimension = 5;  // 0 none, 1 1D, 2 2D, 3 3D, 4 cube, 5 any
    int32_t texGenMode = 0; // 0 none, 1 SphereMap .. 5 CubeNormal
};

struct ParserProperty
{
    std::string name;
    std::string description;
    std::vector<std::string> attributes;
    int32_t kind = kParserPropertyFloat;
    int32_t flags = 0;
    // Color/Vector: components; Float: [0]; Range: default, minimum, maximum.
    std::array<float, 4> defaultValue{0, 0, 0, 0};
    ParserTextureDefault textureDefault;
};

constexpr int kParserChannelTargetCount = 29;

// Source channels of a BIND line, by name.
enum ParserVertexChannel : int32_t
{
    kChannelVertex = 0,
    kChannelNormal,
    kChannelColor,
    kChannelTexCoord,
    kChannelTexCoord1,
    kChannelTangent,
};

// Index of the upper-cased name in VERTEX, NORMAL, COLOR, TEXCOORD, TEXCOORD1, TANGENT; -1 otherwise.
int VertexChannelFromName(const std::string& name);

struct ParserChannelBindings
{
    ParserChannelBindings() { targets.fill(-1); }

    // Refused (false, nothing changed) when validate is set and the pair is invalid; the refusal is
    // reported to diagnostics when given.
    static bool Bind(ParserChannelBindings& bindings, int source, int target, bool validate,
                     ParseDiagnostics* diagnostics);
    static void Merge(ParserChannelBindings& destination, const ParserChannelBindings& source);

    std::array<int32_t, kParserChannelTargetCount> targets; // source per target slot, -1 unbound
    uint32_t targetMask = 0;                                // bit t: slot t bound (slot 0 never recorded)
    uint32_t sourceMask = 0;                                // bit s: source s used (bit 31 for the unknown source -1)
};

bool IsValidChannelBinding(int source, int target, ParseDiagnostics* diagnostics);

// One stencil group: operations and comparison.
struct ParserStencilGroup
{
    ParserValue pass = LiteralValue(0);
    ParserValue fail = LiteralValue(0);
    ParserValue zFail = LiteralValue(0);
    ParserValue comparison = LiteralValue(8);
};

// The render state of a pass as the parser accumulates it (also the records of the parser's state stack).
struct ParserShaderState
{
    std::string name;
    ParserValue zTest = LiteralValue(4);
    ParserValue zWrite = LiteralValue(1);
    ParserValue alphaTestFunction = LiteralValue(0);
    ParserValue alphaTestReference = LiteralValue(0);
    ParserValue shininess = LiteralValue(0);
    ParserValue cull = LiteralValue(2);
    ParserValue offsetFactor = LiteralValue(0);
    ParserValue offsetUnits = LiteralValue(0);
    bool lighting = false;
    ParserValue alphaToMask = LiteralValue(0);
    ParserValue blendSource = LiteralValue(1);
    ParserValue blendDestination = LiteralValue(0);
    ParserValue alphaBlendSource = LiteralValue(1);
    ParserValue alphaBlendDestination = LiteralValue(0);
    ParserValue blendOperation = LiteralValue(0);
    ParserValue alphaBlendOperation = LiteralValue(0);
    ParserValue colorMask = LiteralValue(15);
    ParserColor constantColor = LiteralColor(0, 0, 0, 1);
    ParserColor diffuse = LiteralColor(0, 0, 0, 1);
    ParserColor ambient = LiteralColor(0, 0, 0, 1);
    ParserColor specular = LiteralColor(0, 0, 0, 1);
    ParserColor emission = LiteralColor(0, 0, 0, 1);
    bool separateSpecular = false;
    std::array<ParserStencilGroup, 3> stencil; // general, front, back
    ParserValue stencilReadMask = LiteralValue(255);
    ParserValue stencilWriteMask = LiteralValue(255);
    ParserValue stencilReference = LiteralValue(0);
    // Bound to the built-in fog properties by MakeDefaultShaderState.
    ParserValue fogStart = LiteralValue(0);
    ParserValue fogEnd = LiteralValue(0);
    ParserValue fogDensity = LiteralValue(0);
    ParserColor fogColor = LiteralColor(0, 0, 0, 1);
    int32_t fogMode = -1;
    int32_t gpuProgramID = -1;
    int32_t colorMaterialMode = 0;
    ParserChannelBindings channels;
    TagMap tags;
    int32_t lod = 0;
};

// A fresh state record, its fog values bound to "vorna_FogStart", "vorna_FogEnd", "vorna_FogDensity" and
// "vorna_FogColor" through the services' property names.
ParserShaderState MakeDefaultShaderState(const ParseServices& services);

struct ParserTextureStage
{
    int32_t textureProperty = -1;
    int32_t matrixProperty = -1;
    uint32_t colorCombiner = 0x01010000u;
    uint32_t alphaCombiner = 0x01050004u;
    ParserColor constantColor = LiteralColor(0, 0, 0, 0);
    bool hasConstantColor = false;
};

enum ParserProgramType : int32_t
{
    kParserProgramVertex = 1,
    kParserProgramFragment = 2,
    kParserProgramGeometry = 3,
    kParserProgramHull = 4,
    kParserProgramDomain = 5,
    kParserProgramSlotCount = 6,
};

struct ParserVectorParam
{
    std::string name;
    int32_t dataType = 0; // 0 float, 1 int, 2 bool, 3 half, 4 short
    int32_t index = 0;
    int32_t dimension = 4;
};

struct ParserMatrixParam
{
    std::string name;
    int32_t dataType = 0; // 0 float, 3 half
    int32_t index = 0;
    int32_t rowCount = 4;
};

struct ParserTextureParam
{
    std::string name;
    int32_t index = 0;
    int32_t samplerIndex = 0;
    int32_t dimension = 0;
};

struct ParserBufferParam
{
    std::string name;
    int32_t index = 0;
};

struct ParserConstantBuffer
{
    std::string name;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserVectorParam> vectorParams;
    int32_t size = 0;
};

struct ParserConstantBufferBinding
{
    std::string name;
    int32_t bindIndex = 0;
};

struct ParserSubProgram
{
    ParserSubProgram();

    std::string programText;
    ParserChannelBindings channels;
    uint64_t keywordMask = 0;
    std::vector<ParserVectorParam> vectorParams;
    std::vector<ParserMatrixParam> matrixParams;
    std::vector<ParserTextureParam> textureParams;
    std::vector<ParserBufferParam> bufferParams;
    std::vector<ParserConstantBuffer> constantBuffers;
    std::vector<ParserConstantBufferBinding> constantBufferBindings;
};

struct ParserProgram
{
    std::vector<std::unique_ptr<ParserSubProgram>> subPrograms;
};

enum ParserPassKind : int32_t
{
    kParserPassNormal = 0,
    kParserPassUse = 1,
    kParserPassGrab = 2,
};

struct ParserBasePass
{
    explicit ParserBasePass(int32_t kind) : passKind(kind) {}
    virtual ~ParserBasePass() = default;
    int32_t passKind;
};

struct ParserPass : ParserBasePass
{
    explicit ParserPass(const ParserShaderState& s) : ParserBasePass(kParserPassNormal), state(s) {}
    ParserShaderState state;
    std::vector<ParserTextureStage> textureStages;
    std::array<std::unique_ptr<ParserProgram>, kParserProgramSlotCount> programs;
};

struct ParserGrabPass : ParserBasePass
{
    ParserGrabPass() : ParserBasePass(kParserPassGrab) {}
    std::string name;        // upper case
    std::string textureName; // empty when absent
    TagMap tags;
};

struct ParserUsePass : ParserBasePass
{
    explicit ParserUsePass(std::string n) : ParserBasePass(kParserPassUse), name(std::move(n)) {}
    std::string name; // as written
};

struct ParserSubShader
{
    std::vector<std::unique_ptr<ParserBasePass>> passes;
    TagMap tags;
    int32_t lod = 0;
};

struct ParserShader
{
    std::vector<ParserProperty> properties;
    std::vector<std::unique_ptr<ParserSubShader>> subShaders;
    std::string name;
    std::string customEditorName;
    std::string fallbackName;
    std::vector<std::pair<std::string, std::string>> dependencies;
    bool fallbackOff = false;
};

using PropertyList = std::vector<ParserProperty>;

void AddColorProperty(PropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, const float value[4]);
void AddVectorProperty(PropertyList& list, const std::string& name, const std::string& description,
                       const std::vector<std::string>& attributes, const float value[4]);
void AddFloatProperty(PropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value);
void AddRangeProperty(PropertyList& list, const std::string& name, const std::string& description,
                      const std::vector<std::string>& attributes, float value, float minimum, float maximum);
void AddTextureProperty(PropertyList& list, const std::string& name, const std::string& description,
                        const std::vector<std::string>& attributes, const ParserTextureDefault& texture);

// Parameter adders; vector and matrix parameters go to the last constant buffer when there is one.
void AddVectorParam(ParserSubProgram& sp, int dataType, int index, int dimension, const std::string& name);
void AddMatrixParam(ParserSubProgram& sp, int dataType, int index, const std::string& name, int rows);
void AddTextureParam(ParserSubProgram& sp, int unit, const std::string& name, int dimension, int sampler);
void AddBufferParam(ParserSubProgram& sp, int index, const std::string& name);
void AddConstantBuffer(ParserSubProgram& sp, const std::string& name, int size);
void AddConstantBufferBinding(ParserSubProgram& sp, const std::string& name, int index);
} // namespace Velquin
