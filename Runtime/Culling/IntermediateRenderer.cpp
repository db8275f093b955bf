// Intermediate renderers' common set-up and their lists.
#include "Runtime/Culling/IntermediateRenderer.h"

void IntermediateRenderer::Initialize(const Matrix4x4f& matrix, const AABB& localAABB, PPtr<Material> material,
                                      int layer, bool castShadows, bool receiveShadows)
{
    m_Material = material;
    m_Layer = (layer >= 0 && layer <= 31) ? layer : 0;
    m_CastShadows = castShadows;
    m_ReceiveShadows = receiveShadows;
    TransformInfo& info = m_TransformInfo;
    info.worldMatrix = matrix;
    float scale = 1.0f;
    const int type = ComputeMatrixScaleType(matrix, scale, 0.00001f);
    info.transformType = static_cast<uint32_t>(type);
    // A matrix classed as uniform scale 2 stores 0.5; every other class stores 1, whatever was
    // left in scale.
    info.invScale = type == kUniformScaleTransform ? 1.0f / scale : 1.0f;
    info.localAABB = localAABB;
    TransformCenterExtentsAABB(localAABB, matrix, info.worldAABB);
    RendererBecameVisible();
    // With both flags down, RefreshTransformInfoIfDirty leaves the record filled above alone;
    // UpdateTransformInfo is empty here and could not fill it.
    m_TransformDirty = false;
    m_BoundsDirty = false;
}

void IntermediateRenderers::Add(IntermediateRenderer* renderer, int layer)
{
    SceneNode node;
    node.renderer = renderer;
    node.layer = static_cast<uint32_t>(layer);
    m_SceneNodes.push_back(node);
    // The box is copied now, so Initialize has to run before Add; pushing node and box together
    // keeps their indices equal.
    m_BoundingBoxes.push_back(renderer->GetWorldAABB());
}

void IntermediateRenderers::Clear(uint64_t first)
{
    // Destroy runs before the cut, while the nodes still hold the pointers.
    for (uint64_t i = first; i < m_SceneNodes.size(); ++i)
        static_cast<IntermediateRenderer*>(m_SceneNodes[i].renderer)->Destroy();
    // Without this test, a first beyond the size would grow both arrays with uninitialized
    // entries.
    if (first < m_SceneNodes.size())
    {
        m_SceneNodes.resize_uninitialized(first);
        m_BoundingBoxes.resize_uninitialized(first);
    }
}
