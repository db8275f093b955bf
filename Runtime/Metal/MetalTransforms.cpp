// Matrices, fixed-function state, fog records, texture units, immediate mode and the per-draw built-in
// constants of the Metal device.
//
// Rules kept: the immediate-mode current vertex starts zeroed (texture coordinates never given are 0); immediate
// vertices are bound at the offset they were just written to; batches split at 2044 vertices on a primitive
// boundary; texture-combiner stages beyond the eighth are ignored; lights beyond 8 are ignored.
#include "Runtime/Metal/MetalTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureCombinerStages.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/FloatToHalfConverter.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Metal/GpuProgramMetal.h"
#include "Runtime/Metal/MetalDeviceCore.h"
#include "Runtime/GfxDevice/ShaderPropertyServices.h"

namespace
{
// Column-major like every matrix here: element (row, column) sits at row + 4 * column, so a
// translation occupies indices 12 to 14 and the bottom row is 3, 7, 11 and 15.
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
FloatToHalfConverter gFogHalves;

// out = a x b (column-major; b applied first).
void Multiply(const float a[16], const float b[16], float out[16])
{
    // The product is built in a local array because out may be the same memory as a or b; writing
    // straight into it would spoil inputs still to be read.
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[row + 4 * k] * b[k + 4 * c];
            r[row + 4 * c] = sum;
        }
    std::memcpy(out, r, sizeof(r));
}

// Works through a temporary, so in and out may be the same matrix, as the inverse-transpose case
// of BeforeDrawCall relies on.
void Transpose(const float in[16], float out[16])
{
    float r[16];
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r[c + 4 * row] = in[row + 4 * c];
    std::memcpy(out, r, sizeof(r));
}

// Scales the three axis columns and leaves the translation column and the bottom row as they are.
void ScaleUpper3x3(float m[16], float s)
{
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row)
            m[row + 4 * c] *= s;
}

// Valid only for matrices whose bottom row is 0, 0, 0, 1, so not for projections. The result is a
// separate object, which lets callers invert in place.
void AffineInverse(const float in[16], float out[16])
{
    Matrix4x4f source(in), result;
    Matrix4x4f::InvertAffine(source, result);
    std::memcpy(out, result.m_Data, 64);
}

// Index of a built-in vector by name, or -1 when the name is unknown or belongs to another kind of
// built-in. EnableFog tests for the -1 before it writes.
int32_t VectorIndex(const char* name)
{
    int index = -1;
    return FindBuiltinShaderName(name, &index) == kBuiltinNameVector ? index : -1;
}
} // namespace

void TextureUnitStateMetal::Reset()
{
    // The values are markers for a unit nothing has set: -1 colours and combiner words, and a
    // texGen of 255 that matches no mode. BeforeDrawCall would report 255 as unknown, but it reads
    // only units below m_UnitCount, which ResetTextureUnits zeroes along with this.
    std::memcpy(matrix, kIdentity, sizeof(matrix));
    std::fill(std::begin(envColor), std::end(envColor), -1.0f);
    colorCombiner = alphaCombiner = -1;
    dimension = 0;
    texGen = 255;
    identity = 1;
    projected = texGenUsesPosition = texGenUsesNormal = 0;
}

MetalTransformState::MetalTransformState(MetalDeviceCore& device, BuiltinShaderParamValues& builtins, GfxFogParams& fog)
    : m_Device(device), m_Builtins(builtins), m_Fog(fog)
{
    // World, view and their product all start as identity, so they already agree and no dirty bit
    // has to be set.
    std::memcpy(m_World, kIdentity, 64);
    std::memcpy(m_View, kIdentity, 64);
    std::memcpy(m_Projection, kIdentity, 64);
    std::memcpy(m_WorldView, kIdentity, 64);
    m_FogColorIndex = VectorIndex("_glesFogColor");
    m_FogParamsIndex = VectorIndex("_glesFogParams");
}

// Rebuilds the cached view x world product only when one of its factors changed. Everything that
// reads m_WorldView calls this first. The projection bit is left standing, since this product
// doesn't depend on it.
void MetalTransformState::ComputeWorldView()
{
    if (m_MatrixDirty & (kMetalMatrixWorldDirty | kMetalMatrixViewDirty))
    {
        Multiply(m_View, m_World, m_WorldView);
        m_MatrixDirty &= ~uint32_t(kMetalMatrixWorldDirty | kMetalMatrixViewDirty);
    }
}

void MetalTransformState::SetWorldMatrix(const float m[16])
{
    std::memcpy(m_World, m, 64);
    m_MatrixDirty |= kMetalMatrixWorldDirty;
}

// The order of calls matters in two ways. The view-projection product uses the device projection
// held at this moment, and SetProjectionMatrix doesn't rebuild it, so the projection goes first.
// The world matrix is replaced by identity, so an object's world matrix has to be set after the
// view.
void MetalTransformState::SetViewMatrix(const float m[16])
{
    std::memcpy(m_View, m, 64);
    m_Builtins.SetMatrix(kShaderMatView, m);
    float vp[16];
    Multiply(m_Builtins.GetMatrix(kShaderMatProj), m, vp);
    m_Builtins.SetMatrix(kShaderMatViewProj, vp);
    std::memcpy(m_World, kIdentity, 64);
    m_MatrixDirty |= kMetalMatrixWorldDirty | kMetalMatrixViewDirty;
}

// Keeps two versions: m_Projection is the engine's matrix as given, while the built-in table
// receives the one converted for the device, which BeforeDrawCall multiplies into the MVP matrix.
void MetalTransformState::SetProjectionMatrix(const float m[16])
{
    std::memcpy(m_Projection, m, 64);
    float* device = m_Builtins.GetWritableMatrix(kShaderMatProj);
    std::memcpy(device, m, 64);
    // Converts the copy in place, using the flip flag as it stands now.
    CalculateDeviceProjectionMatrix(device, false, m_ProjectionFlipped);
    m_MatrixDirty |= kMetalMatrixProjectionDirty;
}

// Records the flag and marks the projection dirty, but converts nothing; the flag is read when
// SetProjectionMatrix next runs.
void MetalTransformState::SetProjectionFlipped(bool flipped)
{
    if (flipped != m_ProjectionFlipped)
        m_MatrixDirty |= kMetalMatrixProjectionDirty;
    m_ProjectionFlipped = flipped;
}

void MetalTransformState::GetWorldViewMatrix(float out[16])
{
    ComputeWorldView();
    std::memcpy(out, m_WorldView, 64);
}

// The kind is kept for BeforeDrawCall, where kind 1 multiplies the upper 3 x 3 of the inverse and
// normal matrices by the built-in scale's fourth component.
bool MetalTransformState::SetWorldMatrixType(int32_t transformKind, bool mirrored)
{
    m_TransformKind = transformKind;
    const bool changed = mirrored != m_Mirrored;
    m_Mirrored = mirrored;
    return changed;
}

void MetalTransformState::SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial)
{
    m_LightingOn = on;
    m_SeparateSpecular = separateSpecular;
    m_ColorMaterial = colorMaterial;
}

void MetalTransformState::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                      const float emissive[4], float shininess)
{
    for (int i = 0; i < 3; ++i)
    {
        m_MatAmbient[i] = ambient[i];
        m_MatSpecular[i] = specular[i];
        m_MatEmission[i] = emissive[i];
    }
    // Only the diffuse colour keeps its caller's alpha; the other three are forced to 1.
    m_MatAmbient[3] = m_MatSpecular[3] = m_MatEmission[3] = 1.0f;
    std::memcpy(m_MatDiffuse, diffuse, 16);
    // Shininess comes in as 0 to 1 and is stored as an exponent from 0 to 128: 0.5 becomes 64, and
    // 3 is clamped to 128.
    m_MatShininess = std::clamp(shininess, 0.0f, 1.0f) * 128.0f;
}

void MetalTransformState::SetColor(const float color[4]) { std::memcpy(m_Color, color, 16); }

// Makes startLight the number of active lights and neutralises the rest. With a limit of 8 and
// startLight 3, lights 3 to 7 get a black diffuse colour and the position (0, 0, 1, 0). This is
// where m_LightCount is set; SetLight leaves it alone.
void MetalTransformState::DisableLights(int32_t startLight)
{
    // The capability value is also held to the size of m_LightKinds, so a larger reported limit
    // can't lead past the array.
    const int32_t maxLights = std::clamp(gGraphicsCaps.maxLights, 0, int32_t(kMetalMaxLights));
    m_LightCount = std::clamp(startLight, 0, maxLights);
    for (int32_t i = m_LightCount; i < maxLights; ++i)
    {
        m_Builtins.SetVector(kShaderVecLight0Diffuse + i, 0, 0, 0, 0);
        m_Builtins.SetVector(kShaderVecLight0Position + i, 0, 0, 1, 0);
    }
}

bool MetalTransformState::SetLight(int32_t index, const GfxVertexLight& light)
{
    const int32_t maxLights = std::clamp(gGraphicsCaps.maxLights, 0, int32_t(kMetalMaxLights));
    if (index < 0 || index >= maxLights)
        return false;
    m_LightKinds[index] = light.type;
    return true;
}

void MetalTransformState::SetAmbient(const float color[4])
{
    std::memcpy(m_Ambient, color, 16);
    m_Builtins.SetVector(kShaderVecLightModelAmbient, color[0], color[1], color[2], color[3]);
}

// Updates three places: the device's fog description, the built-in fog vectors, and a record in
// the fog buffer, which is written only when the values changed.
void MetalTransformState::EnableFog(const GfxFogParams& fog)
{
    m_Fog = fog;
    const float range = fog.end - fog.start;
    // A linear range of almost zero would make the division blow up, so it counts as no range and
    // both linear terms stay 0.
    const bool linear = fog.fogMode == 1 && std::fabs(range) > 1e-4f;
    const float a = linear ? 1.0f / range : 0.0f;
    float params[4] = {fog.density * 1.2011224f, fog.density * 1.442695f, 0.0f, 0.0f};
    if (fog.fogMode == 1)
    {
        // The linear terms satisfy z * distance + w = 1 at the start and 0 at the end. For start
        // 10 and end 110, a is 0.01, z is -0.01 and w is 1.1: distance 10 gives 1, distance 110
        // gives 0.
        params[2] = linear ? -a : 0.0f;
        params[3] = fog.end * a;
    }
    if (m_FogColorIndex >= 0)
        m_Builtins.SetVector(m_FogColorIndex, fog.color[0], fog.color[1], fog.color[2], fog.color[3]);
    if (m_FogParamsIndex >= 0)
        m_Builtins.SetVector(m_FogParamsIndex, params[0], params[1], params[2], params[3]);
    const float values[8] = {params[0],    params[1],    params[2],    params[3],
                             fog.color[0], fog.color[1], fog.color[2], fog.color[3]};
    // Repeating the same fog keeps the current record, so setting it for every draw doesn't use up
    // the buffer. The built-in vectors above are written either way.
    if (std::memcmp(values, m_LastFog, sizeof(values)) == 0)
        return;
    std::memcpy(m_LastFog, values, sizeof(values));
    // A new record each time: draws already recorded keep reading theirs.
    m_FogOffset = m_FogOffset + 32 >= kMetalFogBufferSize ? 0 : m_FogOffset + 32;
    uint8_t* record = static_cast<uint8_t*>(m_Device.GetFogBuffer()->contents()) + m_FogOffset;
    std::memcpy(record, params, 16);
    uint16_t halves[4];
    for (int i = 0; i < 4; ++i)
        halves[i] = gFogHalves.Convert(fog.color[i]);
    // A record takes 32 bytes: four parameter floats in bytes 0 to 15, then the colour as four
    // half floats in bytes 16 to 23. The last 8 bytes are left unwritten.
    std::memcpy(record + 16, halves, 8);
}

// Leaves m_LastFog and the current record untouched, so enabling the same fog again finds its
// values still at m_FogOffset.
void MetalTransformState::DisableFog()
{
    m_Fog.fogMode = 0;
    m_Fog.density = 0.0f;
}

// Stores one unit's matrix and generation mode and derives the flags and masks from them. The
// object-linear and eye-linear modes (2, 3) need the vertex position; the sphere-map and both cube
// modes (1, 4, 5) need the normal.
void MetalTransformState::SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity,
                                              const float m[16])
{
    if (unit < 0 || unit >= int32_t(kMetalMaxTextureUnits))
        return;
    TextureUnitStateMetal& u = m_Units[unit];
    u.texGen = uint8_t(texGenMode);
    u.texGenUsesPosition = texGenMode == 2 || texGenMode == 3;
    u.texGenUsesNormal = texGenMode == 1 || texGenMode == 4 || texGenMode == 5;
    u.identity = identity ? 1 : 0;
    // A null matrix is accepted and stands for identity.
    std::memcpy(u.matrix, identity || !m ? kIdentity : m, 64);
    // Indices 3, 7, 11 and 15 are the bottom row. Anything other than 0, 0, 0, 1 there makes the
    // fourth coordinate vary or differ from 1, so the coordinates need a projective divide.
    u.projected = dimension == 2 && !identity &&
                  !(u.matrix[3] == 0 && u.matrix[7] == 0 && u.matrix[11] == 0 && u.matrix[15] == 1);
    const uint32_t bit = 1u << unit;
    // Each unit owns one bit, which is set or cleared on every call, so a mode change leaves no
    // stale requirement. Unit 3 owns bit value 8.
    m_TexGenPositionMask = u.texGenUsesPosition ? (m_TexGenPositionMask | bit) : (m_TexGenPositionMask & ~bit);
    m_TexGenNormalMask = u.texGenUsesNormal ? (m_TexGenNormalMask | bit) : (m_TexGenNormalMask & ~bit);
}

// The other texture-setting overload ends here. It binds each texture for stage 2 with the same
// texture and sampler unit, then fills the unit's state. The arrays must hold at least the clamped
// count of entries.
void MetalTransformState::SetTexturesThreadable(int32_t count, const TextureBinding* bindings, const float (*colors)[4],
                                                const int32_t* colorCombiners, const int32_t* alphaCombiners)
{
    m_UnitCount = std::clamp(count, 0, int32_t(kMetalMaxTextureUnits));
    for (int32_t i = 0; i < m_UnitCount; ++i)
    {
        const TextureBinding& b = bindings[i];
        m_Device.SetTexture(2, i, i, b.texture, b.GetDimension(), b.mipBias);
        SetTextureTransform(i, b.GetDimension(), b.GetTexGenMode(), b.IsIdentityMatrix(), b.matrix);
        TextureUnitStateMetal& u = m_Units[i];
        std::memcpy(u.envColor, colors[i], 16);
        u.colorCombiner = colorCombiners[i];
        u.alphaCombiner = alphaCombiners[i];
        u.dimension = uint8_t(b.GetDimension());
    }
    // Units at or beyond the count keep their old state but must no longer ask for positions or
    // normals. With 3 units, keep is 7, so bits 3 and up are dropped.
    const uint32_t keep = (1u << m_UnitCount) - 1;
    m_TexGenPositionMask &= keep;
    m_TexGenNormalMask &= keep;
}

namespace
{
// The object behind a TextureCombinersHandle. A texGen of 15 means the stage leaves the binding's
// own mode in place.
struct TextureCombinersMetal
{
    int32_t count = 0;
    TexEnvCombiner stages[kMetalMaxTextureUnits];
    uint8_t texGen[kMetalMaxTextureUnits] = {15, 15, 15, 15, 15, 15, 15, 15};
};
} // namespace

// Returns an empty handle for a negative count, or for a positive count without stages. A count of
// 0 is valid and yields a record that sets no units. The stages are copied into the record, which
// the caller releases with DeleteTextureCombiners.
TextureCombinersHandle MetalTransformState::CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages)
{
    if (count < 0 || (count > 0 && stages == nullptr))
        return TextureCombinersHandle();
    TextureCombinersMetal* record = VORNA_NEW(TextureCombinersMetal, VORNA_MEMLABEL(GfxDevice));
    // Stages beyond the eighth are never used: the device has 8 units.
    record->count = std::min(count, int32_t(kMetalMaxTextureUnits));
    std::copy(stages, stages + record->count, record->stages);
    return TextureCombinersHandle(record);
}

void MetalTransformState::DeleteTextureCombiners(TextureCombinersHandle& combiners)
{
    if (auto* record = static_cast<TextureCombinersMetal*>(combiners.object))
    {
        // The destructor is run by hand because FreeMemory only returns the storage; the label
        // matches the one used for the allocation.
        record->~TextureCombinersMetal();
        FreeMemory(record, VORNA_MEMLABEL(GfxDevice));
    }
    // Emptying the caller's handle makes a second delete through it do nothing. Other copies of
    // the handle still point at the freed record.
    combiners.Reset();
}

// Prepares bindings and colours on the stack, applies the record's generation modes, then passes
// them to the overload that adds the combiner words. An empty handle changes nothing, so the
// previous units stay set.
void MetalTransformState::SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props)
{
    const auto* record = static_cast<const TextureCombinersMetal*>(combiners.object);
    if (!record)
        return;
    TextureBinding bindings[kMetalMaxTextureUnits];
    float colors[kMetalMaxTextureUnits][4] = {};
    PrepareTextureCombinerStages(record->stages, record->count, props, bindings, &colors[0][0]);
    for (int32_t i = 0; i < record->count; ++i)
        if (record->texGen[i] != 15)
            bindings[i].bits =
                uint16_t((bindings[i].bits & ~kTexBindingTexGenMask) | (record->texGen[i] << kTexBindingTexGenShift));
    SetTexturesThreadable(combiners, bindings, &colors[0][0]);
}

// Takes bindings and colours already resolved: one binding and four consecutive floats per stage
// of the record. It splits the combiner words into separate arrays, the form the main overload
// expects.
void MetalTransformState::SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings,
                                                const float* colors)
{
    const auto* record = static_cast<const TextureCombinersMetal*>(combiners.object);
    if (!record || !bindings || !colors)
        return;
    int32_t colorWords[kMetalMaxTextureUnits], alphaWords[kMetalMaxTextureUnits];
    for (int32_t i = 0; i < record->count; ++i)
    {
        colorWords[i] = int32_t(record->stages[i].colorCombiner);
        alphaWords[i] = int32_t(record->stages[i].alphaCombiner);
    }
    SetTexturesThreadable(record->count, bindings, reinterpret_cast<const float(*)[4]>(colors), colorWords, alphaWords);
}

void MetalTransformState::ResetTextureUnits()
{
    m_UnitCount = 0;
    for (TextureUnitStateMetal& u : m_Units)
        u.Reset();
    m_TexGenPositionMask = m_TexGenNormalMask = 0;
}

// The bindings are copied, so the caller's object needn't outlive the call. Null only clears the
// flag; the old copy stays but is no longer used.
void MetalTransformState::SetUserVertexProgram(const VertexChannelBindings* bindings)
{
    m_UserVertexProgram = bindings != nullptr;
    if (bindings)
        m_UserBindings = *bindings;
}

// The unit count is checked because units beyond it may still hold flags from an earlier, larger
// set.
bool MetalTransformState::IsPositionRequiredForTexGen(int32_t unit) const
{
    return unit >= 0 && unit < m_UnitCount && !m_UserVertexProgram && m_Units[unit].texGenUsesPosition;
}

bool MetalTransformState::IsNormalRequiredForTexGen(int32_t unit) const
{
    return unit >= 0 && unit < m_UnitCount && !m_UserVertexProgram && m_Units[unit].texGenUsesNormal;
}

// ---- immediate mode

void MetalTransformState::ImmediateBegin(int32_t primitiveMode)
{
    m_ImmediateMode = primitiveMode;
    m_Immediate.clear();
    m_ImmediateColorGiven = false;
}

// Attributes are sticky: each vertex stores a full copy of the current one, so normal, colour and
// texture coordinates must be given before the position they belong to.
void MetalTransformState::ImmediateVertex(float x, float y, float z)
{
    const size_t n = m_Immediate.size();
    const size_t primitive = m_ImmediateMode == 0 ? 3 : 4;
    // Flushing waits for a whole primitive. Triangles reach 2044 in the middle of one (2044 % 3 is
    // 1), so the batch goes out at 2046; quads go out at exactly 2044.
    if (n >= kMetalImmediateFlushVertices && n % primitive == 0)
    {
        // ImmediateBegin clears the colour flag, so it is carried across the split, which the
        // caller doesn't see.
        const bool colorGiven = m_ImmediateColorGiven;
        const int32_t mode = m_ImmediateMode;
        ImmediateEnd();
        ImmediateBegin(mode);
        m_ImmediateColorGiven = colorGiven;
    }
    m_CurrentVertex.position[0] = x;
    m_CurrentVertex.position[1] = y;
    m_CurrentVertex.position[2] = z;
    if (m_Immediate.size() == m_Immediate.capacity())
        m_Immediate.reserve(std::max<size_t>(1, m_Immediate.capacity() * 2));
    m_Immediate.push_back(m_CurrentVertex);
}

void MetalTransformState::ImmediateNormal(float x, float y, float z)
{
    m_CurrentVertex.normal[0] = x;
    m_CurrentVertex.normal[1] = y;
    m_CurrentVertex.normal[2] = z;
}

void MetalTransformState::ImmediateColor(float r, float g, float b, float a)
{
    // Colours are stored as four 8-bit channels, so the float input is quantised here.
    const ColorRGBA32 c = ColorRGBA32::FromColorRGBAf(ColorRGBAf(r, g, b, a));
    m_CurrentVertex.color[0] = c.r;
    m_CurrentVertex.color[1] = c.g;
    m_CurrentVertex.color[2] = c.b;
    m_CurrentVertex.color[3] = c.a;
    m_ImmediateColorGiven = true;
}

void MetalTransformState::ImmediateTexCoordAll(float x, float y, float z)
{
    for (float* t : m_CurrentVertex.texCoords)
        t[0] = x, t[1] = y, t[2] = z;
}

// An invalid unit is logged and ignored; the current vertex stays as it was.
void MetalTransformState::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (unit < 0 || unit > 3)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "Invalid unit for GL texcoord (got %i but only 0..%i valid)", unit, 3);
        ErrorString(text);
        return;
    }
    float* t = m_CurrentVertex.texCoords[unit];
    t[0] = x, t[1] = y, t[2] = z;
}

void MetalTransformState::ImmediateEnd()
{
    if (m_Immediate.empty())
        return;
    VertexChannelBindings bindings;
    int32_t texCoordCount = 0;
    // A user program draws with its own channel bindings and no fixed-function texture
    // coordinates. Otherwise only the position is bound here, and one coordinate set is requested
    // per active texture unit.
    if (m_UserVertexProgram)
        bindings = m_UserBindings;
    else
    {
        bindings.Bind(kShaderChannelVertex, kVertexCompVertex);
        texCoordCount = m_UnitCount;
    }
    m_Device.GetDynamicMetalVBO().DrawImmediate(m_ImmediateMode, texCoordCount, bindings, uint32_t(m_Immediate.size()),
                                                m_Immediate.data());
    // Clearing keeps the vector's capacity, so later batches reuse the storage.
    m_Immediate.clear();
}

// Unlike ImmediateBegin, this also zeroes the current vertex, so no attribute carries over.
void MetalTransformState::ResetImmediate()
{
    m_Immediate.clear();
    m_CurrentVertex = MetalImmediateVertex();
    m_ImmediateColorGiven = false;
}

// ---- per-draw constants

void MetalTransformState::BeforeDrawCall(GpuProgramMetal* const programs[6],
                                         const GpuProgramParameterSet* const sets[6],
                                         std::vector<MaterialPropertyBlock::Property>* pendingProperties,
                                         std::vector<float>* pendingValues)
{
    ComputeWorldView();
    // Cleared only after the cached product is up to date; the other way round, ComputeWorldView
    // would see no change and keep an old matrix. The loop below writes its matrices whatever the
    // bits say.
    m_MatrixDirty = 0;
    const float s = m_Builtins.scale[3];
    MetalConstantBufferRing& ring = m_Device.GetConstantRing();
    for (int stage = 1; stage <= 5; ++stage)
    {
        // Index 0 of both arrays is unused. A stage without a program, a parameter set or a place
        // in the constant block is skipped.
        if (!programs[stage] || !sets[stage])
            continue;
        uint8_t* block = ring.StageData(stage);
        if (!block)
            continue;
        const BuiltinParamIndices& indices = sets[stage]->GetBuiltinParams();
        for (int i = 0; i < kShaderPerDrawMatCount; ++i)
        {
            const BuiltinMatrixParamIndex& p = indices.mat[i];
            if (!p.IsValid())
                continue;
            float m[16];
            switch (i)
            {
            case kShaderInstanceMatMVP:
                // Projection x view x world, with the device projection from the built-in table
                // and not the engine's m_Projection.
                Multiply(m_Builtins.GetMatrix(kShaderMatProj), m_WorldView, m);
                break;
            case kShaderInstanceMatMV:
                std::memcpy(m, m_WorldView, 64);
                break;
            case kShaderInstanceMatM:
                std::memcpy(m, m_World, 64);
                break;
            case kShaderInstanceMatInvM:
                std::memcpy(m, m_World, 64);
                // The scale is applied before inverting and touches only the axes, not the
                // translation.
                if (m_TransformKind == 1)
                    ScaleUpper3x3(m, s);
                AffineInverse(m, m);
                break;
            case kShaderInstanceMatTransMV:
                Transpose(m_WorldView, m);
                break;
            case kShaderInstanceMatInvTransMV:
                std::memcpy(m, m_WorldView, 64);
                if (m_TransformKind == 1)
                    ScaleUpper3x3(m, s);
                AffineInverse(m, m);
                Transpose(m, m);
                break;
            case kShaderInstanceMatNormalMatrix:
                std::memcpy(m, m_WorldView, 64);
                // Normals are directions, so the translation is removed.
                m[12] = m[13] = m[14] = 0.0f;
                if (m_TransformKind == 1)
                    ScaleUpper3x3(m, s);
                break;
            default:
            {
                // The remaining indices are the texture matrices, one per unit. Identity is the
                // starting value and stays for units beyond the active count.
                const int unit = i - kShaderInstanceMatTexture0;
                std::memcpy(m, kIdentity, 64);
                if (unit >= m_UnitCount)
                    break;
                const TextureUnitStateMetal& u = m_Units[unit];
                switch (u.texGen)
                {
                case 3:
                    // Eye-linear: the vertex is taken to eye space first, then through the unit's
                    // own matrix.
                    Multiply(u.matrix, m_WorldView, m);
                    break;
                case 4:
                case 5:
                {
                    std::memcpy(m, m_WorldView, 64);
                    m[12] = m[13] = m[14] = 0.0f;
                    // The cube modes need a rotation without the object's size. The length of the
                    // world matrix's first axis serves as its scale: a world scaled by 2 gives
                    // length 2 and a factor of 0.5. This assumes equal scale on all axes; a zero
                    // length skips the division.
                    const float length =
                        std::sqrt(m_World[0] * m_World[0] + m_World[1] * m_World[1] + m_World[2] * m_World[2]);
                    if (length > 0.0f)
                        ScaleUpper3x3(m, 1.0f / length);
                    break;
                }
                case 0:
                case 1:
                case 2:
                    if (!u.identity)
                        std::memcpy(m, u.matrix, 64);
                    break;
                default:
                {
                    char text[48];
                    std::snprintf(text, sizeof(text), "Unknown TexGen mode %d", int(u.texGen));
                    ErrorString(text);
                    break; // identity
                }
                }
                break;
            }
            }
            // A three-row parameter takes the first 48 bytes, three columns of four floats, which
            // is how Metal lays out a float3x3; the translation column is dropped.
            std::memcpy(block + p.gpuIndex, m, p.rows == 3 ? 48 : 64);
        }
        const BuiltinVectorParamIndex& scale = indices.vec[0];
        // Copies as many components as the shader declares: a dimension of 3 copies 12 bytes.
        if (scale.IsValid())
            std::memcpy(block + scale.gpuIndex, m_Builtins.scale, 4 * size_t(std::clamp<int>(scale.dim, 1, 4)));
        // Without an encoder the constants are still written; only the binding is left out.
        if (mtl::RenderCommandEncoder* encoder = m_Device.GetEncoder())
            if (stage == 1 || stage == 2)
                ring.BindStage(stage, *encoder);
    }
    if (pendingProperties && pendingValues)
    {
        // A second pass, so the built-ins of every stage are written before any override is
        // applied. The lists are emptied afterwards even if no stage had a program, so they can't
        // reach a later draw.
        for (int stage = 1; stage <= 5; ++stage)
            if (programs[stage] && sets[stage])
                programs[stage]->ApplyPropertyOverrides(*sets[stage], *pendingProperties, *pendingValues);
        pendingProperties->clear();
        pendingValues->clear();
    }
    ring.CopyBlockForward();
}
