// SpriteRenderer: the sprite and its texture overrides, bounds and matrices, the single draw and the batched
// draws of runs of sprite renderers.
#include "Runtime/Sprites/SpriteRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Transform/Transform.h"

// Feeds sprite meshes to the graphics device, either singly through Render or in runs through
// RenderMultiple, which cuts a run into groups and hands each to DrawBatchGroup. A change of
// sprite marks the bounds and rewrites the texture entries of the renderer's property block, and
// both draw paths apply that block to the device just before drawing. The batch path applies only
// the block of a group's first instance, so the members of a run need equal overrides. The default
// material and the two interned property names are shared by the whole class and follow
// InitializeClass and CleanupClass.
VORNA_REGISTER_CLASS(SpriteRenderer, Renderer, kConcrete, .init = &SpriteRenderer::InitializeClass,
                     .cleanup = &SpriteRenderer::CleanupClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SpriteRenderer)

namespace
{
constexpr int kMaterialClassID = 21;
constexpr int kTexture2DDimension = 2;

// Holds a reference that is resolved on each use, so a material that has gone away reads as null
// and is looked up again.
PPtr<Material> gDefaultMaterial;
// -1 means not interned yet; SetMainTextureProperties tests for it.
int32_t gMainTex = -1;
int32_t gMainTexTexelSize = -1;

// Indices are 16 bits wide, so with 65535 vertices the highest index is 65534.
constexpr uint32_t kMaxBatchVertices = 65535;

const float kIdentityMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The cast is unchecked and relies on IsSpriteRenderer having been registered with the batch
// routine.
SpriteRenderer& AsSpriteRenderer(const BatchInstance& instance)
{
    return *static_cast<SpriteRenderer*>(instance.renderer);
}

void RenderMultipleSprites(const BatchInstance* instances, size_t count, const VertexChannelBindings& pass)
{
    SpriteRenderer::RenderMultiple(instances, count, pass);
}

// The routine reads every queued renderer as a SpriteRenderer: another renderer reporting the sprite kind is
// drawn on its own.
bool IsSpriteRenderer(const BaseRenderer& renderer)
{
    return dynamic_cast<const SpriteRenderer*>(&renderer) != nullptr;
}

// Buffer allocation and vertex writing must both use this one mask, or the vertex layout written
// would differ from the layout reserved.
uint32_t SpriteChannelMask(const VertexChannelBindings& channels) { return Sprite::GetVertexChannels(channels.sourceMask); }

// A renderer without a block leaves the device's properties as they are.
void ApplyRendererOverrides(const BaseRenderer& renderer)
{
    if (const CustomPropertyBlock* block = renderer.GetCustomProperties())
        ApplyCustomPropertiesToDevice(*block, GetGfxDevice());
}
} // namespace

SpriteRenderer::SpriteRenderer(MemoryLabel label, ObjectCreationMode mode) : Renderer(label, mode, kRendererSprite)
{
    m_CastShadows = false;
    m_ReceiveShadows = false;
}

void SpriteRenderer::InitializeClass()
{
    gMainTex = InternShaderPropertyName("_MainTex");
    gMainTexTexelSize = InternShaderPropertyName("_MainTex_TexelSize");
    SetBatchRenderRoutine(kRendererSprite, &RenderMultipleSprites, &IsSpriteRenderer);
}

void SpriteRenderer::CleanupClass()
{
    gDefaultMaterial = PPtr<Material>();
    SetBatchRenderRoutine(kRendererSprite, nullptr);
}

void SpriteRenderer::LoadDefaultMaterial()
{
    // A missing resource stores ID 0, which resolves to null, so the next GetDefaultMaterial call
    // tries again.
    Object* object = GetBuiltinResourceRegistry().GetResource(kMaterialClassID, "Sprites-Default.mat");
    gDefaultMaterial = PPtr<Material>(object != nullptr ? object->GetInstanceID() : 0);
}

Material* SpriteRenderer::GetDefaultMaterial()
{
    Material* material = gDefaultMaterial.Get();
    if (material == nullptr)
    {
        LoadDefaultMaterial();
        material = gDefaultMaterial.Get();
    }
    return material;
}

// ---- Defaults and loading ----

void SpriteRenderer::ResetFromContext()
{
    // The slot has to exist before material 0 can be set.
    SetMaterialCount(1);
    SetMaterial(PPtr<Material>(GetDefaultMaterial()), 0);
}

void SpriteRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // Loading fills m_Sprite without going through SetSprite, so its two follow-up steps are done
    // here.
    BoundsChanged();
    UpdateSpriteProperties();
}

// ---- Sprite and texture overrides ----

Sprite* SpriteRenderer::ResolveSprite() const { return m_Sprite.Get(); }

void SpriteRenderer::SetSprite(PPtr<Sprite> sprite)
{
    // Only IDs are compared, so nothing is loaded here; setting the same sprite again does not
    // refresh the overrides.
    if (sprite.GetInstanceID() == m_Sprite.GetInstanceID())
        return;
    m_Sprite = sprite;
    BoundsChanged();
    UpdateSpriteProperties();
}

void SpriteRenderer::UpdateSpriteProperties()
{
    Sprite* sprite = ResolveSprite();
    if (sprite == nullptr)
        return;
    CustomPropertyBlock& block = GetOrCreateCustomProperties();
    SetMainTextureProperties(block, sprite->GetTextureReference()->Get());
    // The hash is taken from the block's contents, so it must follow the write.
    ComputeCustomPropertiesHash();
}

void SpriteRenderer::SetMainTextureProperties(CustomPropertyBlock& block, const Texture* texture)
{
    // Lets this static method work even when it is called before InitializeClass.
    if (gMainTex == -1)
    {
        gMainTex = InternShaderPropertyName("_MainTex");
        gMainTexTexelSize = InternShaderPropertyName("_MainTex_TexelSize");
    }
    // The block is append-only: keep the entries of other names (values moved down) and write the two afresh.
    CustomPropertyBlock kept;
    // An entry stores only where its values start, so its length comes from the next entry's
    // offset; this needs entries in ascending offset order. With offsets 0, 4 and 8 over 12
    // values, dropping the middle entry copies 0 to 4, then 8 to 12, and the last entry's offset
    // becomes 4.
    for (size_t i = 0; i < size_t(block.entries.size()); ++i)
    {
        CustomPropertyEntry entry = block.entries[i];
        if (entry.name == gMainTex || entry.name == gMainTexTexelSize)
            continue;
        const int32_t end = i + 1 < size_t(block.entries.size()) ? block.entries[i + 1].offset
                                                                  : int32_t(block.values.size());
        const float* first = block.values.data() + entry.offset;
        // Must be read before the insertion below, while the size still marks where this entry's
        // values will begin.
        entry.offset = int32_t(kept.values.size());
        kept.entries.push_back(entry);
        kept.values.InsertRange(kept.values.end(), first, block.values.data() + end);
    }
    block.entries = kept.entries;
    block.values = kept.values;
    if (texture != nullptr)
    {
        AddCustomTextureProperty(block, gMainTex, kTexture2DDimension, texture->GetTextureID().m_ID);
        const float texel[4] = {texture->GetTexelSizeX(), texture->GetTexelSizeY(), float(texture->GetDataWidth()),
                                float(texture->GetDataHeight())};
        block.AddVector(gMainTexTexelSize, texel);
    }
    else
    {
        // Entries are written even without a texture, so the block still decides both properties.
        AddCustomTextureProperty(block, gMainTex, kTexture2DDimension, 0);
        const float zero[4] = {0, 0, 0, 0};
        block.AddVector(gMainTexTexelSize, zero);
    }
}

// ---- Bounds and matrices ----

void SpriteRenderer::UpdateLocalAABB()
{
    if (const Sprite* sprite = ResolveSprite())
        m_TransformInfo.localAABB = sprite->GetBounds(0.0f, 0.0f);
    else
        m_TransformInfo.localAABB = AABB(Vector3f::zero, Vector3f::zero);
}

void SpriteRenderer::UpdateTransformInfo()
{
    Transform* transform = GetTransform();
    TransformInfo& info = m_TransformInfo;
    if (m_TransformDirty)
    {
        int type = 0;
        if (transform != nullptr)
            type = transform->ComputeLocalToWorld(info.worldMatrix);
        else
            info.worldMatrix.SetIdentity();
        // A sprite is always drawn as non-uniformly scaled: its vertices carry the whole matrix.
        info.transformType = (uint32_t(type) & ~3u) | uint32_t(kNonUniformScale);
        // The matrix keeps its full scale, so there is no separate scale to undo.
        info.invScale = 1.0f;
    }
    if (m_BoundsDirty)
        UpdateLocalAABB();
    // Recomputed on each call, since either the matrix or the local box may have changed.
    TransformAABBByCorners(info.localAABB, info.worldMatrix, info.worldAABB);
}

// ---- Geometry ----

void SpriteRenderer::GetGeometryCounts(uint32_t& indexCount, uint32_t& vertexCount) const
{
    // Zeroed first so that the early return leaves a valid answer. A sprite with vertices but no
    // indices also reports 0 and 0, which lets callers test the index count alone.
    indexCount = 0;
    vertexCount = 0;
    const Sprite* sprite = ResolveSprite();
    if (sprite == nullptr || sprite->m_RD.indices.empty())
        return;
    indexCount = uint32_t(sprite->m_RD.indices.size());
    vertexCount = uint32_t(sprite->m_RD.vertices.size());
}

ColorRGBA32 SpriteRenderer::GetVertexColor() const
{
    // Works on a copy, so m_Color stays in gamma space. Alpha is not converted: on the sRGB curve
    // a half-transparent mid grey goes from 0.5 to about 0.21 in r, g and b, while a stays 0.5.
    ColorRGBAf c = m_Color;
    if (GetActiveColorSpace() == 1)
    {
        c.r = GammaToLinearSpace(c.r);
        c.g = GammaToLinearSpace(c.g);
        c.b = GammaToLinearSpace(c.b);
    }
    return ColorRGBA32::FromColorRGBAf(c);
}

// ---- Drawing ----

void SpriteRenderer::Render(int, const VertexChannelBindings& channels)
{
    uint32_t indexCount = 0, vertexCount = 0;
    GetGeometryCounts(indexCount, vertexCount);
    if (indexCount == 0)
        return;
    // A non-zero index count proves that the sprite resolved, so the dereference needs no check of
    // its own.
    const Sprite& sprite = *ResolveSprite();
    const uint32_t mask = SpriteChannelMask(channels);
    GfxDevice& device = GetGfxDevice();
    DynamicVBO& chunk = device.GetDynamicVBO();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (!chunk.AcquireChunk(mask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices) ||
        vertices == nullptr || indices == nullptr)
        return;
    const ::SpriteRenderData view = sprite.m_RD.GetBatchView();
    // The identity matrix leaves the vertices in local space. The size is that of the source data
    // in bytes: a quad of 4 vertices at 20 bytes gives 80.
    TransformBatchSprite(vertices, kIdentityMatrix, vertexCount * uint32_t(sizeof(SpriteVertex)), &view,
                         GetVertexColor(), (mask & kVertexChannelMaskNormal) != 0,
                         (mask & kVertexChannelMaskTangent) != 0);
    // The chunk holds a single sprite, so its indices are copied without shifting.
    std::memcpy(indices, sprite.m_RD.indices.data(), size_t(indexCount) * sizeof(uint16_t));
    // The chunk is closed with the counts actually written before it is drawn.
    chunk.ReleaseChunk(vertexCount, indexCount);
    ApplyRendererOverrides(*this);
    chunk.DrawChunk(channels);
}

void SpriteRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBindings& channels)
{
    // The open group is the range from groupStart up to i. With quads of 6 indices, 341 of them
    // make 2046; the next would make 2052, over 2048, so the 341 are drawn and a new group starts
    // at the 342nd.
    size_t groupStart = 0;
    uint32_t groupIndices = 0, groupVertices = 0;
    size_t i = 0;
    while (i < count)
    {
        SpriteRenderer& renderer = AsSpriteRenderer(instances[i]);
        // Without a sprite the instance stays inside the group and draws nothing.
        if (renderer.ResolveSprite() == nullptr)
        {
            ++i;
            continue;
        }
        uint32_t indices = 0, vertices = 0;
        renderer.GetGeometryCounts(indices, vertices);
        // The vertex total is kept within 16-bit indices too: a group past it would wrap the shifted indices.
        if (groupIndices + indices <= kMaxBatchIndices && groupVertices + vertices <= kMaxBatchVertices)
        {
            groupIndices += indices;
            groupVertices += vertices;
            ++i;
            continue;
        }
        // With no indices gathered, the instance exceeds a limit by itself. Those between
        // groupStart and i have nothing to draw, so they can be passed over.
        if (groupIndices == 0)
        {
            // Too large for any group: drawn alone, and a new group starts after it.
            DrawBatchGroup(instances + i, 1, indices, vertices, channels);
            ++i;
            groupStart = i;
            continue;
        }
        // The index i is not advanced, so the instance that did not fit is tested again against an
        // empty group.
        DrawBatchGroup(instances + groupStart, i - groupStart, groupIndices, groupVertices, channels);
        groupStart = i;
        groupIndices = 0;
        groupVertices = 0;
    }
    if (groupIndices != 0)
        DrawBatchGroup(instances + groupStart, count - groupStart, groupIndices, groupVertices, channels);
}

// The totals must equal the sums of GetGeometryCounts over the instances, because the buffer space
// is requested from them before any sprite is written.
void SpriteRenderer::DrawBatchGroup(const BatchInstance* instances, size_t count, uint32_t totalIndices,
                                    uint32_t totalVertices, const VertexChannelBindings& channels)
{
    GfxDevice& device = GetGfxDevice();
    if (count > 0)
        ApplyRendererOverrides(*instances[0].renderer);
    const uint32_t mask = SpriteChannelMask(channels);
    // Read before drawing so that each sprite used can be marked with it; the InsertCPUFence call
    // at the end closes the same span of work.
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, mask, totalVertices, totalIndices, kPrimitiveTriangles);
    for (size_t k = 0; k < count; ++k)
    {
        SpriteRenderer& renderer = AsSpriteRenderer(instances[k]);
        uint32_t indices = 0, vertices = 0;
        renderer.GetGeometryCounts(indices, vertices);
        // Skips instances without a sprite too, which keeps the dereference below valid.
        if (indices == 0)
            continue;
        Sprite& sprite = *renderer.ResolveSprite();
        sprite.SetRenderFence(fence);
        const ::SpriteRenderData view = sprite.m_RD.GetBatchView();
        // Unlike Render, each sprite is written with its own instance matrix, so one draw can hold
        // sprites with different transforms.
        device.DynamicBatchSprite(instances[k].xform.GetPtr(), &view, vertices, sprite.m_RD.indices.data(), indices,
                                  renderer.GetVertexColor());
    }
    // The matrices are already in the vertices, so the shader must not see a scale left by an
    // earlier draw.
    device.SetBuiltinScale(1.0f);
    device.EndDynamicBatching(0);
    device.InsertCPUFence();
}
