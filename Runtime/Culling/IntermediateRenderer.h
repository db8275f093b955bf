// Intermediate renderers: short-lived renderers standing for one draw request (this material at this
// matrix on this layer), culled and drawn like component renderers, and the lists that hold them — a
// camera's own, emptied after it renders, and the renderer scene's, emptied at the end of the frame.
// Main thread only.
#pragma once

#include <cstdint>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/Culling/CullingParameters.h"
#include "Runtime/Memory/GrowableArray.h"

class IntermediateRenderer : public BaseRenderer
{
public:
    IntermediateRenderer() : BaseRenderer(kRendererIntermediate) {}

    // The matrix and box are fixed at creation: nothing to refresh.
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return m_Layer; }
    int GetMaterialCount() const override { return 1; }
    PPtr<Material> GetMaterial(int) const override { return m_Material; }

    uint32_t GetLayerMask() const { return 1u << m_Layer; }
    // The mesh this renderer draws went away.
    virtual void MeshDestroyed() = 0;

    // Stores the material, layer (0 when outside 0-31) and shadow settings, the matrix with its scale
    // class (tolerance 1e-5) and inverse scale, and the boxes; the renderer counts as visible.
    void Initialize(const Matrix4x4f& matrix, const AABB& localAABB, PPtr<Material> material, int layer,
                    bool castShadows, bool receiveShadows);

    // The renderer's own overrides, which its creator fills; SetCustomPropertiesToOwnBlock points the
    // renderer at them and updates the hash.
    CustomPropertyBlock& GetOwnPropertyBlock() { return m_OwnProperties; }
    void SetCustomPropertiesToOwnBlock()
    {
        m_CustomProperties = &m_OwnProperties;
        ComputeCustomPropertiesHash();
    }

    // Destroys the renderer and returns its memory where it came from.
    virtual void Destroy() = 0;

protected:
    ~IntermediateRenderer() override = default;

    PPtr<Material> m_Material;
    CustomPropertyBlock m_OwnProperties;
    int32_t m_Layer = 0;
};

// Nodes and world boxes of intermediate renderers, kept the same length: entry i is renderer i's.
class IntermediateRenderers
{
public:
    IntermediateRenderers() = default;
    IntermediateRenderers(const IntermediateRenderers&) = delete;
    IntermediateRenderers& operator=(const IntermediateRenderers&) = delete;
    ~IntermediateRenderers() { Clear(0); }

    void Add(IntermediateRenderer* renderer, int layer);
    // Destroys the renderers from `first` on and cuts both arrays to `first`.
    void Clear(uint64_t first);

    const SceneNode* GetSceneNodes() const { return m_SceneNodes.data(); }
    const AABB* GetBoundingBoxes() const { return m_BoundingBoxes.data(); }
    uint64_t GetRendererCount() const { return m_SceneNodes.size(); }
    CullingInput GetCullingInput() const { return CullingInput{m_BoundingBoxes.data(), m_SceneNodes.data(), m_SceneNodes.size()}; }

private:
    GrowableArray<SceneNode> m_SceneNodes{RendererSceneLabel()};
    GrowableArray<AABB> m_BoundingBoxes{RendererSceneLabel()};
};
