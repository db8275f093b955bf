// Mesh draws with the current pass and the renderers' property overrides.
//
// Rules kept: `BaseRenderer::ApplyCustomProperties` sets the overrides on the material as overrides, which remember
// the values they replaced; the render loop takes them back after the pass set-up, so a shared material is never
// left holding them.
#include "Runtime/Mesh/DrawingHelpers.h"

#include <algorithm>

#include "Runtime/Culling/BaseRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertyTextureOverride.h"
#include "Runtime/Shaders/RuntimeShader.h"

// Draws single submeshes and carries a renderer's property overrides to the device or to a
// material. The overrides live in a block of entries, each pointing by offset into one shared
// float array, and AddCustomTextureProperty appends to both. ApplyCustomPropertiesToDevice
// converts the block for the device, textures included, while BaseRenderer::ApplyCustomProperties
// puts only single floats, four-float vectors and matrices on a material, filtered by the names
// the chosen subshader uses. DrawMeshSubmesh looks up the mesh's shared buffer and leaves the draw
// to DrawVBOSubmesh.
void ApplyCustomPropertiesToDevice(const CustomPropertyBlock& properties, GfxDevice& device)
{
    MaterialPropertyBlock block;
    for (const CustomPropertyEntry& entry : properties.entries)
    {
        const float* values = properties.values.data() + entry.offset;
        // Kind and column count together choose the call; a float entry with two or three columns
        // matches no branch and is left out.
        if (entry.kind == kCustomPropertyFloats && entry.columns == 1)
            block.AddFloat(entry.name, values[0]);
        else if (entry.kind == kCustomPropertyFloats && entry.columns == 4)
            block.AddVector(entry.name, values);
        else if (entry.kind == kCustomPropertyMatrix && entry.columns == 4)
            block.AddMatrix(entry.name, values);
        else if (entry.kind == kCustomPropertyTextureKind)
            AddTextureOverride(block, entry.name, DecodeTextureOverrideDimension(values),
                               DecodeTextureOverrideId(values));
    }
    device.SetMaterialProperties(block);
}

void AddCustomTextureProperty(CustomPropertyBlock& properties, int32_t name, int32_t dimension, int64_t textureId)
{
    CustomPropertyEntry entry{};
    entry.name = name;
    entry.kind = kCustomPropertyTextureKind;
    entry.columns = 1;
    entry.elementCount = 1;
    // The offset is the array's size before the values go in, so it is read ahead of InsertRange:
    // with 20 floats stored, this texture's values start at 20.
    entry.offset = int32_t(properties.values.size());
    float values[kPropertyOverrideTextureFloats];
    EncodeTextureOverride(values, dimension, textureId);
    properties.entries.push_back(entry);
    properties.values.InsertRange(properties.values.end(), values, values + kPropertyOverrideTextureFloats);
}

void DrawVBOSubmesh(VBO& buffer, Mesh& mesh, const VertexChannelBindings& channels, uint32_t index)
{
    const uint32_t count = mesh.GetSubMeshCount();
    if (count == 0)
        return;
    // The count is at least 1 here, so count - 1 cannot wrap; with three submeshes, index 7
    // selects submesh 2.
    const SubMesh& sub = mesh.GetSubMesh(std::min(index, count - 1));
    buffer.DrawIndexRange(channels, sub.firstByte, sub.indexCount, uint32_t(sub.topology), sub.firstVertex,
                          sub.vertexCount);
}

void DrawMeshSubmesh(const VertexChannelBindings& channels, Mesh& mesh, uint32_t index)
{
    VBO* buffer = mesh.GetSharedVBO(channels.sourceMask);
    if (buffer == nullptr)
        return;
    DrawVBOSubmesh(*buffer, mesh, channels, index);
}

void BaseRenderer::ApplyCustomProperties(Material& material, const Velquin::RuntimeShader& shader,
                                         int subShaderIndex) const
{
    if (m_CustomProperties == nullptr || m_CustomProperties->entries.empty())
        return;
    const std::vector<Velquin::SubShader*>& subShaders = shader.GetSubShaders();
    if (subShaderIndex < 0 || size_t(subShaderIndex) >= subShaders.size() || subShaders[size_t(subShaderIndex)] == nullptr)
        return;
    // The names the subshader uses: those its programs read and those its render states read.
    const Velquin::SubShader& subShader = *subShaders[size_t(subShaderIndex)];
    // This is a copy because the pass names are appended to it and it is then sorted, which must
    // not alter the subshader's own list.
    std::vector<int32_t> names = subShader.m_StatePropertyNames;
    for (const Velquin::Pass* pass : subShader.m_Passes)
        if (pass != nullptr)
        {
            names.insert(names.end(), pass->m_DependentProperties.ids.begin(), pass->m_DependentProperties.ids.end());
            const std::vector<int32_t>& stateNames = pass->GetState().GetStatePropertyNames();
            names.insert(names.end(), stateNames.begin(), stateNames.end());
        }
    if (names.empty())
        return;
    // The binary search below depends on this order. Names used by several passes stay in the list
    // more than once, which does not affect the lookup.
    std::sort(names.begin(), names.end());
    const CustomPropertyBlock& block = *m_CustomProperties;
    for (const CustomPropertyEntry& entry : block.entries)
    {
        if (!std::binary_search(names.begin(), names.end(), entry.name))
            continue;
        // An entry whose values would reach past the block's floats is skipped rather than read.
        const uint64_t needed = entry.kind == kCustomPropertyMatrix ? 16u : entry.columns;
        // The sign is tested before the cast, since a negative offset would become a huge unsigned
        // number. A matrix counts as 16 floats although its columns field says 4: at offset 8 it
        // needs 24 values in the block, so with 20 it is skipped.
        if (entry.offset < 0 || uint64_t(entry.offset) + needed > block.values.size())
            continue;
        const float* values = block.values.data() + entry.offset;
        // Texture entries match none of these branches; they reach the draw through
        // ApplyCustomPropertiesToDevice.
        if (entry.kind == kCustomPropertyFloats && entry.columns == 4)
            material.OverrideColor(entry.name, ColorRGBAf(values[0], values[1], values[2], values[3]));
        else if (entry.kind == kCustomPropertyFloats && entry.columns == 1)
            material.OverrideFloat(entry.name, values[0]);
        else if (entry.kind == kCustomPropertyMatrix && entry.columns == 4)
            material.OverrideMatrix(entry.name, values);
    }
}
