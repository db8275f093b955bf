// The transform and fixed-function half of the Metal device: matrices and their cached products, lighting,
// material, fog, texture units, immediate mode, and the per-draw upload of built-in constants into each
// stage's part of the constant block. It writes the device's built-in value tables and fog description
// (owned by the device, handed in). Rendering thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Metal/MetalBuffers.h"

class MetalDeviceCore;
class GpuProgramMetal;
struct TexEnvCombiner;
class GpuProgramParameterSet;
struct TextureBinding;

struct TextureUnitStateMetal
{
    float matrix[16];
    float envColor[4];
    int32_t colorCombiner;
    int32_t alphaCombiner;
    uint8_t dimension;
    uint8_t texGen;   // 0 none, 1 sphere map, 2 object linear, 3 eye linear, 4 cube reflect, 5 cube normal; 255 reset
    uint8_t identity; // the matrix is the identity
    uint8_t projected;
    uint8_t texGenUsesPosition;
    uint8_t texGenUsesNormal;
    TextureUnitStateMetal() { Reset(); }
    void Reset();
};

enum : uint32_t
{
    kMetalMatrixWorldDirty = 1,
    kMetalMatrixViewDirty = 2,
    kMetalMatrixProjectionDirty = 4,
    kMetalMaxTextureUnits = 8,
    kMetalMaxLights = 8,
    kMetalImmediateFlushVertices = 2044,
};

class MetalTransformState
{
public:
    MetalTransformState(MetalDeviceCore& device, BuiltinShaderParamValues& builtins, GfxFogParams& fog);

    // Matrices (column-major; A x B applies B first).
    void SetWorldMatrix(const float m[16]);
    // Also resets the world matrix to identity.
    void SetViewMatrix(const float m[16]);
    void SetProjectionMatrix(const float m[16]);
    void SetProjectionFlipped(bool flipped);
    void GetWorldViewMatrix(float out[16]);
    const float* GetWorldMatrix() const { return m_World; }
    const float* GetViewMatrix() const { return m_View; }
    const float* GetProjectionMatrix() const { return m_Projection; }
    const float* GetDeviceProjectionMatrix() const { return m_Builtins.GetMatrix(kShaderMatProj); }
    // Returns true when the mirrored flag changed (the winding must be applied again).
    bool SetWorldMatrixType(int32_t transformKind, bool mirrored);
    uint32_t MatrixDirtyBits() const { return m_MatrixDirty; }

    // Fixed-function state.
    void SetFFLighting(bool on, bool separateSpecular, int32_t colorMaterial);
    void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4], const float emissive[4],
                     float shininess);
    void SetColor(const float color[4]);
    void DisableLights(int32_t startLight);
    // Stores the light's kind; false for an index at or beyond the light limit (the light is ignored; the
    // device fills the built-in light vectors only for accepted lights).
    bool SetLight(int32_t index, const GfxVertexLight& light);
    void SetAmbient(const float color[4]);
    void EnableFog(const GfxFogParams& fog);
    void DisableFog();

    // Texture units.
    void SetTextureTransform(int32_t unit, int32_t dimension, int32_t texGenMode, bool identity, const float m[16]);
    void SetTexturesThreadable(int32_t count, const TextureBinding* bindings, const float (*colors)[4],
                               const int32_t* colorCombiners, const int32_t* alphaCombiners);
    void ResetTextureUnits();
    // Texture-combiner records: the stages (at most 8 are used) and per stage a texture-generation mode that
    // replaces the binding's (15: the stage sets none, which is every stage the shaders hand over today).
    TextureCombinersHandle CreateTextureCombiners(int32_t count, const TexEnvCombiner* stages);
    void DeleteTextureCombiners(TextureCombinersHandle& combiners);
    // Resolves each stage's binding and constant colour from the sheet (may be null) and sets the units.
    void SetTextureCombiners(TextureCombinersHandle combiners, const PropertySheet* props);
    void SetTexturesThreadable(TextureCombinersHandle combiners, const TextureBinding* bindings, const float* colors);
    int32_t GetUnitCount() const { return m_UnitCount; }
    const TextureUnitStateMetal& GetUnit(int32_t unit) const { return m_Units[unit]; }
    // The bindings of the active user vertex program, null when none is set. While one is set the texture
    // generation queries answer false and immediate mode draws with its bindings.
    void SetUserVertexProgram(const VertexChannelBindings* bindings);
    bool IsPositionRequiredForTexGen(int32_t unit) const;
    bool IsNormalRequiredForTexGen(int32_t unit) const;
    bool IsPositionRequiredForTexGenAny() const { return m_TexGenPositionMask != 0 && !m_UserVertexProgram; }
    bool IsNormalRequiredForTexGenAny() const { return m_TexGenNormalMask != 0 && !m_UserVertexProgram; }
    uint32_t TexGenPositionMask() const { return m_TexGenPositionMask; }
    uint32_t TexGenNormalMask() const { return m_TexGenNormalMask; }

    // Immediate mode: 0 triangles, 1 triangle strip, 2 quads, 3 lines.
    void ImmediateBegin(int32_t primitiveMode);
    void ImmediateVertex(float x, float y, float z);
    void ImmediateNormal(float x, float y, float z);
    void ImmediateColor(float r, float g, float b, float a);
    void ImmediateTexCoordAll(float x, float y, float z);
    void ImmediateTexCoord(int32_t unit, float x, float y, float z);
    void ImmediateEnd();
    void ResetImmediate();
    size_t ImmediateVertexCount() const { return m_Immediate.size(); }

    // The per-draw built-ins of every stage with a program, written into the current block; stages 1 and 2
    // bound on the encoder; then the pending property overrides (may be null; emptied here) applied by every
    // stage's program; the block then copied forward.
    void BeforeDrawCall(GpuProgramMetal* const programs[6], const GpuProgramParameterSet* const sets[6],
                        std::vector<MaterialPropertyBlock::Property>* pendingProperties = nullptr,
                        std::vector<float>* pendingValues = nullptr);

    // Fixed-function values the key and the generated programs read.
    bool LightingOn() const { return m_LightingOn; }
    bool SeparateSpecular() const { return m_SeparateSpecular; }
    int32_t ColorMaterial() const { return m_ColorMaterial; }
    int32_t LightCount() const { return m_LightCount; }
    int32_t LightKind(int32_t i) const { return m_LightKinds[i]; }
    const float* MaterialAmbient() const { return m_MatAmbient; }
    const float* MaterialDiffuse() const { return m_MatDiffuse; }
    const float* MaterialSpecular() const { return m_MatSpecular; }
    const float* MaterialEmission() const { return m_MatEmission; }
    float MaterialShininess() const { return m_MatShininess; }
    const float* CurrentColor() const { return m_Color; }
    const float* Ambient() const { return m_Ambient; }
    uint32_t FogOffset() const { return m_FogOffset; }

private:
    void ComputeWorldView();
    MetalDeviceCore& m_Device;
    BuiltinShaderParamValues& m_Builtins;
    GfxFogParams& m_Fog;
    float m_World[16];
    float m_View[16];
    float m_Projection[16];
    float m_WorldView[16];
    uint32_t m_MatrixDirty = 0;
    bool m_ProjectionFlipped = false;
    int32_t m_TransformKind = -1;
    bool m_Mirrored = false;

    bool m_LightingOn = false;
    bool m_SeparateSpecular = false;
    int32_t m_ColorMaterial = 0;
    float m_MatAmbient[4] = {0, 0, 0, 1};
    float m_MatDiffuse[4] = {0, 0, 0, 1};
    float m_MatSpecular[4] = {0, 0, 0, 1};
    float m_MatEmission[4] = {0, 0, 0, 1};
    float m_MatShininess = 0;
    float m_Color[4] = {1, 1, 1, 1};
    float m_Ambient[4] = {0, 0, 0, 0};
    int32_t m_LightCount = 0;
    int32_t m_LightKinds[kMetalMaxLights] = {};
    uint32_t m_FogOffset = 0;
    float m_LastFog[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int32_t m_FogColorIndex = -1;
    int32_t m_FogParamsIndex = -1;

    int32_t m_UnitCount = 0;
    TextureUnitStateMetal m_Units[kMetalMaxTextureUnits];
    uint32_t m_TexGenPositionMask = 0;
    uint32_t m_TexGenNormalMask = 0;
    bool m_UserVertexProgram = false;
    VertexChannelBindings m_UserBindings;

    int32_t m_ImmediateMode = 0;
    MetalImmediateVertex m_CurrentVertex{}; // zero until the first attribute call
    bool m_ImmediateColorGiven = false;
    std::vector<MetalImmediateVertex> m_Immediate;
};
