// The drawable record: lazily refreshed boxes, lightmap index, overrides and their hash.
#include "Runtime/Culling/BaseRenderer.h"

#include "Runtime/Core/Hash.h"
#include "Runtime/Log/Log.h"

namespace
{
constexpr uint32_t kCustomPropertiesHashSeed = 0x9747b28c;

void AddEntry(CustomPropertyBlock& block, int32_t name, uint8_t kind, uint8_t columns, int32_t elements,
              const float* values, int count)
{
    CustomPropertyEntry entry{};
    entry.name = name;
    entry.kind = kind;
    entry.columns = columns;
    entry.elementCount = elements;
    entry.offset = static_cast<int32_t>(block.values.size());
    block.entries.push_back(entry);
    block.values.InsertRange(block.values.end(), values, values + count);
}
} // namespace

void CustomPropertyBlock::AddFloat(int32_t name, float value) { AddEntry(*this, name, kCustomPropertyFloats, 1, 1, &value, 1); }

void CustomPropertyBlock::AddVector(int32_t name, const float value[4])
{
    AddEntry(*this, name, kCustomPropertyFloats, 4, 1, value, 4);
}

void CustomPropertyBlock::AddMatrix(int32_t name, const float value[16])
{
    AddEntry(*this, name, kCustomPropertyMatrix, 4, 4, value, 16);
}

BaseRenderer::BaseRenderer(RendererType type) : m_LightmapTilingOffset(1, 1, 0, 0), m_RendererType(type)
{
    m_TransformInfo.worldAABB = AABB(Vector3f::zero, Vector3f::zero);
    m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
    m_TransformInfo.invScale = 1.0f;
    m_TransformInfo.transformType = 0;
}

const AABB& BaseRenderer::GetWorldAABB()
{
    if (m_TransformDirty || m_BoundsDirty)
    {
        UpdateTransformInfo();
        m_TransformDirty = false;
        m_BoundsDirty = false;
    }
    return m_TransformInfo.worldAABB;
}

void BaseRenderer::SetLightmapIndex(int index)
{
    if (index == -1)
        m_LightmapIndex = kNoLightmap;
    else if (index >= 0 && index <= 255)
        m_LightmapIndex = static_cast<uint8_t>(index);
    else
    {
        m_LightmapIndex = kNoLightmap;
        ErrorString("Lightmap index must be less than 256");
    }
}

void BaseRenderer::ComputeCustomPropertiesHash()
{
    if (m_CustomProperties == nullptr)
    {
        m_CustomPropertiesHash = 0;
        return;
    }
    const GrowableArray<float>& values = m_CustomProperties->values;
    m_CustomPropertiesHash =
        MurmurHash2A(values.data(), static_cast<size_t>(values.size()) * sizeof(float), kCustomPropertiesHashSeed);
}
