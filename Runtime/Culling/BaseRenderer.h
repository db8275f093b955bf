// BaseRenderer: what culling, the render loops and the light code read of every drawable, whatever its
// kind — the lightmap and shadow settings, the transform record with its lazily refreshed boxes, the
// per-renderer shader property overrides and their hash, and the renderer's virtual interface.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Memory/GrowableArray.h"
#include "Runtime/Serialize/PPtr.h"

class Material;
struct VertexChannelBindings;
namespace Velquin
{
class RuntimeShader;
}

// The renderer type byte.
enum RendererType : uint8_t
{
    kRendererUnknown = 0,
    kRendererMesh = 1,
    kRendererSkinnedMesh = 2,
    kRendererCloth = 3,
    kRendererSprite = 4,
    kRendererParticle = 5,
    kRendererTrail = 6,
    kRendererLine = 7,
    kRendererParticleSystem = 8,
    kRendererIntermediate = 9,
};

// The memory label of the renderer scene's arrays and of renderers' own lists.
inline MemoryLabel RendererSceneLabel() { return VORNA_MEMLABEL(DynamicArray); }

// World matrix and boxes, copied whole into the visible nodes. The matrix, inverse scale and type are
// undefined until the first refresh.
struct TransformInfo
{
    Matrix4x4f worldMatrix;
    AABB worldAABB;
    AABB localAABB;
    float invScale;         // 1 / uniform scale of the hierarchy; 1 when the scale is non-uniform
    uint32_t transformType; // bit 0 uniform scale, bit 1 non-uniform scale, bit 2 mirrored
};
static_assert(sizeof(TransformInfo) == 120, "the transform record is 120 bytes");

// A renderer's shader property overrides: 16-byte entries and the floats they point into.
struct CustomPropertyEntry
{
    int32_t name;        // shader property name handle
    uint8_t kind;        // kCustomPropertyFloats or kCustomPropertyMatrix
    uint8_t columns;     // 1 float, 4 vector or matrix row
    uint8_t padding[2] = {0, 0};
    int32_t elementCount;
    int32_t offset;      // of the first value in the float array
};
static_assert(sizeof(CustomPropertyEntry) == 16, "property entries are 16 bytes");
enum CustomPropertyKind : uint8_t
{
    kCustomPropertyFloats = 1,
    kCustomPropertyMatrix = 4,
};

struct CustomPropertyBlock
{
    GrowableArray<CustomPropertyEntry> entries{RendererSceneLabel()};
    GrowableArray<float> values{RendererSceneLabel()};

    void AddFloat(int32_t name, float value);
    void AddVector(int32_t name, const float value[4]);
    void AddMatrix(int32_t name, const float value[16]);
    void Clear()
    {
        entries.clear();
        values.clear();
    }
};

class BaseRenderer
{
public:
    static constexpr uint8_t kNoLightmap = 255;
    static constexpr uint8_t kLightmappedForShadowsOnly = 254;

    explicit BaseRenderer(RendererType type);
    BaseRenderer(const BaseRenderer&) = delete;
    BaseRenderer& operator=(const BaseRenderer&) = delete;
    virtual ~BaseRenderer() = default;

    // Draws one subset with the current material pass.
    virtual void Render(int subsetIndex, const VertexChannelBindings& channels) = 0;
    // Refreshes the transform record (world matrix, boxes, scale data).
    virtual void UpdateTransformInfo() = 0;
    virtual void RendererBecameVisible() { m_IsVisibleInScene = true; }
    virtual void RendererBecameInvisible() { m_IsVisibleInScene = false; }
    virtual int GetLayer() const = 0;
    virtual float GetSortingFudge() const { return 0.0f; }
    virtual int GetMaterialCount() const = 0;
    virtual PPtr<Material> GetMaterial(int index) const = 0;
    virtual int GetSubsetIndex(int index) const { return index; }
    virtual int GetStaticBatchIndex() const { return 0; }
    virtual uint32_t GetMeshKey() const { return 0; }
    virtual uint16_t GetDistanceSortingOrder() const { return 0; }

    // The world box, refreshing the transform record first when it is marked changed.
    const AABB& GetWorldAABB();
    const TransformInfo& GetTransformInfo() const { return m_TransformInfo; }
    // Refreshes the record when marked changed; the copy into visible nodes reads it afterwards.
    void RefreshTransformInfoIfDirty()
    {
        if (m_TransformDirty || m_BoundsDirty)
            GetWorldAABB();
    }
    bool IsTransformInfoDirty() const { return m_TransformDirty || m_BoundsDirty; }

    RendererType GetRendererType() const { return m_RendererType; }

    // -1 stores 255; 0..255 as given; anything else stores 255 and logs an error.
    void SetLightmapIndex(int index);
    int GetLightmapIndexInt() const { return m_LightmapIndex == kNoLightmap ? -1 : m_LightmapIndex; }
    uint8_t GetLightmapIndex() const { return m_LightmapIndex; }
    bool IsLightmapped() const { return m_LightmapIndex < kLightmappedForShadowsOnly; }
    bool HasLightmapIndex() const { return m_LightmapIndex != kNoLightmap; }
    const Vector4f& GetLightmapTilingOffset() const { return m_LightmapTilingOffset; }
    void SetLightmapTilingOffset(const Vector4f& v) { m_LightmapTilingOffset = v; }

    bool GetCastShadows() const { return m_CastShadows; }
    void SetCastShadows(bool v) { m_CastShadows = v; }
    bool GetReceiveShadows() const { return m_ReceiveShadows; }
    void SetReceiveShadows(bool v) { m_ReceiveShadows = v; }
    bool IsVisibleInScene() const { return m_IsVisibleInScene; }
    bool GetNeedsForward() const { return m_NeedsForward; }
    void SetNeedsForward(bool v) { m_NeedsForward = v; }

    // The overrides; null when the renderer has none. The block is its owner's.
    const CustomPropertyBlock* GetCustomProperties() const { return m_CustomProperties; }
    uint32_t GetCustomPropertiesHash() const { return m_CustomPropertiesHash; }
    // Hash of the block's float values (not the names): equal values give equal hashes; 0 without a block.
    void ComputeCustomPropertiesHash();
    // Overrides the material's values the shader's subshader uses, in block order: colours (four floats),
    // floats and matrices; entries of any other shape and names the subshader does not use are skipped.
    // The render loops call it just before setting up a pass and Material::RestorePropertyOverrides after
    // it: the material may be shared, and a later renderer without overrides must see its own values.
    // Defined with the material setters, in the mesh module (Runtime/Mesh/DrawingHelpers.cpp).
    void ApplyCustomProperties(Material& material, const Velquin::RuntimeShader& shader, int subShaderIndex) const;

    // (sorting order << 16) | sorting layer index.
    int32_t GetLayeringData() const { return m_LayeringData; }
    void SetLayeringData(int32_t v) { m_LayeringData = v; }

protected:
    Vector4f m_LightmapTilingOffset;
    RendererType m_RendererType;
    uint8_t m_LightmapIndex = kNoLightmap;
    bool m_CastShadows = true;
    bool m_ReceiveShadows = true;
    bool m_IsVisibleInScene = false;
    bool m_TransformDirty = true;
    bool m_BoundsDirty = true;
    bool m_NeedsForward = false;
    TransformInfo m_TransformInfo;
    const CustomPropertyBlock* m_CustomProperties = nullptr;
    uint32_t m_CustomPropertiesHash = 0;
    int32_t m_LayeringData = 0;
};
