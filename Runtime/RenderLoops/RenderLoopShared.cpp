// What the render loops share: the object record, sort keys, renderables between queues, light lists.
//
// Rules kept: pass entries are sorted by keys made once per entry (`SortPassEntries`: five words and the record,
// each mapped to an unsigned value that sorts as it does), so the sort reads no record, shader or material; light
// lists take the layer the cull copied into `VisibleNode::layer`.

#include "Runtime/RenderLoops/RenderLoopShared.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Materials/ShaderAssetServices.h"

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

namespace
{
// Unsigned values ordered as the signed or float keys they come from.
uint64_t Ordered16(int16_t v) { return uint64_t(uint16_t(v) ^ 0x8000u); }
uint64_t Ordered32(int32_t v) { return uint64_t(uint32_t(v) ^ 0x80000000u); }
uint64_t OrderedFloat(float f)
{
    if (f == 0.0f)
        f = 0.0f; // -0 and +0 compare equal
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return uint64_t((bits & 0x80000000u) != 0 ? ~bits : bits | 0x80000000u);
}
int32_t InstanceIDOf(const Object* o) { return o != nullptr ? o->GetInstanceID() : 0; }
} // namespace

bool PassEntryOrder::Key::operator<(const Key& other) const
{
    for (int i = 0; i < 5; ++i)
        if (words[i] != other.words[i])
            return words[i] < other.words[i];
    return record < other.record;
}

PassEntryOrder::Key PassEntryOrder::KeyOf(uint64_t entry) const
{
    const uint32_t record = uint32_t(entry);
    const uint32_t info = uint32_t(entry >> 32);
    const RenderObjectData& r = objects[record];
    Key key;
    key.record = record;
    // Sorting layer, sorting order, queue.
    key.words[0] = Ordered16(SortingLayer(r.layeringData)) << 48 | Ordered16(SortingOrder(r.layeringData)) << 32 |
                   Ordered16(r.queueIndex) << 16;
    // Transparent: distance and distance sorting order ascending (farthest first); then the first pass first.
    const uint64_t notFirst = (info & firstPassBit) != 0 ? 0 : 1;
    key.words[1] = (opaque ? 0 : OrderedFloat(r.sortDistance) << 32 | uint64_t(r.distanceSortingOrder) << 16) | notFirst;
    // Lightmap, static batch, the material index within no static batch.
    const uint64_t batch = Ordered32(r.staticBatchIndex);
    key.words[2] = uint64_t(r.lightmapIndex) << 48 | (staticBatchDescending ? ~batch & 0xffffffffu : batch) << 16 |
                   (r.staticBatchIndex == 0 ? uint64_t(r.materialIndex) : 0);
    // Shader, material.
    key.words[3] = (shaderKey ? Ordered32(InstanceIDOf(ShaderObject(r.shader))) : 0) << 32 | Ordered32(InstanceIDOf(r.material));
    // The pass; opaque: distance and distance sorting order descending (nearest first).
    key.words[4] = uint64_t(info & 0xffu) << 56 |
                   (opaque ? (~OrderedFloat(r.sortDistance) & 0xffffffffu) << 24 | uint64_t(uint16_t(~r.distanceSortingOrder)) << 8 : 0);
    return key;
}

void SortPassEntries(uint64_t* entries, size_t count, const PassEntryOrder& order)
{
    struct Keyed
    {
        PassEntryOrder::Key key;
        uint64_t entry;
    };
    std::vector<Keyed> keyed(count);
    for (size_t i = 0; i < count; ++i)
        keyed[i] = Keyed{order.KeyOf(entries[i]), entries[i]};
    // The keys order the entries completely (the record breaks ties), so entries already in order (a scene of
    // many objects of one material at one distance, as listed) are left as they are without the sort, and
    // entries listed in exactly the opposite order (each key before the one listed ahead of it: transparent
    // objects the cull listed nearest first) are turned round instead of sorted.
    const auto before = [](const Keyed& a, const Keyed& b) { return a.key < b.key; };
    const auto after = [](const Keyed& a, const Keyed& b) { return b.key < a.key; };
    if (std::is_sorted(keyed.begin(), keyed.end(), before))
        ;
    else if (std::is_sorted(keyed.begin(), keyed.end(), after))
        std::reverse(keyed.begin(), keyed.end());
    else
        std::sort(keyed.begin(), keyed.end(), before);
    for (size_t i = 0; i < count; ++i)
        entries[i] = keyed[i].entry;
}

bool DrawRenderablesUpTo(const RenderLoop& loop, RenderManager::RenderableMap::const_iterator& cursor,
                         const RenderManager::RenderableMap& renderables, int lastQueue, bool inclusive)
{
    const GfxDeviceStats& stats = GetGfxDevice().GetFrameStats();
    const int64_t drawsBefore = stats.GetCounters().drawCalls + stats.GetCounters().batches;
    for (; cursor != renderables.end(); ++cursor)
    {
        const int queue = cursor->first;
        if (inclusive ? queue > lastQueue : queue >= lastQueue)
            break;
        if (queue < loop.renderQueueStart || loop.dontRenderRenderables)
            continue;
        cursor->second->Render(*loop.cullResults);
    }
    return stats.GetCounters().drawCalls + stats.GetCounters().batches != drawsBefore;
}

int NodeRendererType(const VisibleNode& node)
{
    return node.rendererType >= 0 ? int(node.rendererType) : int(node.renderer->GetRendererType());
}

LightObjectData LightObjectOf(const VisibleNode& node)
{
    LightObjectData object;
    object.worldAABB = node.transform.worldAABB;
    object.localAABB = node.transform.localAABB;
    object.invScale = node.transform.invScale;
    object.rendererType = NodeRendererType(node);
    object.layerMask = 1u << node.layer;
    // Scene renderers say whether they take light probes and where they sample them; intermediate ones never.
    // The renderer is reached only for the anchor of one that takes them.
    if (object.rendererType != int(kRendererIntermediate))
    {
        object.useLightProbes = node.rendererType >= 0
                                    ? node.useLightProbes
                                    : static_cast<const Renderer&>(*node.renderer).GetUseLightProbes();
        if (object.useLightProbes)
        {
            object.hasProbeAnchor = true;
            object.probeAnchorPosition = static_cast<const Renderer&>(*node.renderer)
                                             .GetLightProbeSamplePosition(object.worldAABB.GetCenter());
        }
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
