#include "Runtime/RenderLoops/RenderLoopShared.h"

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/ShaderAssets/ShaderAssetServices.h"

namespace renderloops
{
int CompareInstanceIDs(const Object* a, const Object* b)
{
    if (a == b)
        return 0;
    return Compare(a != nullptr ? a->GetInstanceID() : 0, b != nullptr ? b->GetInstanceID() : 0);
}

Object* ShaderObject(Shader* shader)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return shader != nullptr && services != nullptr ? services->asObject(shader) : nullptr;
}

bool PassEntryOrder::operator()(uint64_t a, uint64_t b) const
{
    const uint32_t recordA = uint32_t(a), recordB = uint32_t(b);
    const uint32_t infoA = uint32_t(a >> 32), infoB = uint32_t(b >> 32);
    const RenderObjectData& ra = objects[recordA];
    const RenderObjectData& rb = objects[recordB];
    int c = Compare(SortingLayer(ra.layeringData), SortingLayer(rb.layeringData));
    if (c == 0)
        c = Compare(SortingOrder(ra.layeringData), SortingOrder(rb.layeringData));
    if (c == 0)
        c = Compare(ra.queueIndex, rb.queueIndex);
    if (c == 0 && !opaque)
        c = Compare(ra.sortDistance, rb.sortDistance);
    if (c == 0 && !opaque)
        c = Compare(ra.distanceSortingOrder, rb.distanceSortingOrder);
    if (c == 0)
        c = -Compare((infoA & firstPassBit) != 0, (infoB & firstPassBit) != 0);
    if (c == 0)
        c = Compare(ra.lightmapIndex, rb.lightmapIndex);
    if (c == 0)
        c = staticBatchDescending ? -Compare(ra.staticBatchIndex, rb.staticBatchIndex)
                                  : Compare(ra.staticBatchIndex, rb.staticBatchIndex);
    if (c == 0 && ra.staticBatchIndex == 0 && rb.staticBatchIndex == 0)
        c = Compare(ra.materialIndex, rb.materialIndex);
    if (c == 0 && shaderKey)
        c = CompareInstanceIDs(ShaderObject(ra.shader), ShaderObject(rb.shader));
    if (c == 0)
        c = CompareInstanceIDs(ra.material, rb.material);
    if (c == 0)
        c = Compare(infoA & 0xffu, infoB & 0xffu);
    if (c == 0 && opaque)
        c = -Compare(ra.sortDistance, rb.sortDistance);
    if (c == 0 && opaque)
        c = -Compare(ra.distanceSortingOrder, rb.distanceSortingOrder);
    if (c == 0)
        c = Compare(recordA, recordB);
    return c < 0;
}

void DrawRenderablesUpTo(const RenderLoop& loop, RenderManager::RenderableMap::const_iterator& cursor,
                         const RenderManager::RenderableMap& renderables, int lastQueue, bool inclusive)
{
    for (; cursor != renderables.end(); ++cursor)
    {
        const int queue = cursor->first;
        if (inclusive ? queue > lastQueue : queue >= lastQueue)
            break;
        if (queue < loop.renderQueueStart || loop.dontRenderRenderables)
            continue;
        cursor->second->Render(*loop.cullResults);
    }
}

LightObjectData LightObjectOf(const VisibleNode& node)
{
    LightObjectData object;
    object.worldAABB = node.transform.worldAABB;
    object.localAABB = node.transform.localAABB;
    object.invScale = node.transform.invScale;
    object.rendererType = int(node.renderer->GetRendererType());
    object.layerMask = 1u << node.renderer->GetLayer();
    // Scene renderers say whether they take light probes and where they sample them; intermediate ones never.
    if (object.rendererType != int(kRendererIntermediate))
    {
        const auto& renderer = static_cast<const Renderer&>(*node.renderer);
        object.useLightProbes = renderer.GetUseLightProbes();
        object.hasProbeAnchor = true;
        object.probeAnchorPosition = renderer.GetLightProbeSamplePosition(object.worldAABB.GetCenter());
    }
    return object;
}

void NodeLightIndices(const CullResults& results, const VisibleNode* node, const int32_t*& indices, int& count)
{
    indices = nullptr;
    count = 0;
    if (results.objectLightOffsets.size() != results.visibleNodes.size() + 1)
        return;
    const size_t nodeIndex = size_t(node - results.visibleNodes.data());
    if (nodeIndex >= results.visibleNodes.size())
        return;
    const int32_t begin = results.objectLightOffsets[nodeIndex];
    count = results.objectLightOffsets[nodeIndex + 1] - begin;
    indices = results.objectLightIndices.data() + begin;
}

LightmapSetView SceneLightmaps()
{
    LightmapSetView view;
    if (const LightmapSettings* settings = GetLightmapSettings())
    {
        view.lightmaps = settings->GetLightmapTextures(0);
        view.count = view.lightmaps != nullptr ? int(settings->GetTextureTableCount()) : 0;
        view.lightmapsMode = settings->GetLightmapsMode();
    }
    return view;
}
} // namespace renderloops
