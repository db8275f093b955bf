// Terrain patch renderer: nodes, the LOD pass, the neighbour constraint, edge masks, the render pass; the
// quadtree node renderer and the patch vertex and index refills.
#include "Runtime/Terrain/TerrainPatchRenderer.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <new>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Culling/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexData.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/FixedBlockPool.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/PatchIndexStrips.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainObjects.h"

namespace
{
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;
// A patch of any level is a grid of 17 by 17 vertices, so 17 * 17 = 289. WritePatchVertices loops
// from 0 to 16 in both directions and must stay in step with this count.
constexpr int kPatchVertexCount = 289;
// Position takes 12 bytes, normal 12 and one uv pair 8, which makes 32. The channel offsets in
// RefreshPatchVertices depend on this layout.
constexpr int kPatchVertexStride = 32;

FixedBlockPool* gNodeRendererPool = nullptr;
// Raised in Create and lowered in Destroy; the pool may only be deleted while this is zero.
int gLiveNodeRenderers = 0;

int32_t MaterialID(const Material* material) { return material != nullptr ? material->GetInstanceID() : 0; }
} // namespace

// ---- patch renderer ----

TerrainPatchRenderer::TerrainPatchRenderer(int32_t terrainData, const Vector3f& position, int lightmapIndex)
    : m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex)
{
    // Without a usable height map the scale stays 1, the level count stays 0 and BuildNodes leaves
    // the node list empty. The LOD, neighbour and render passes test for an empty list before they
    // call Root(), which reads the last element.
    if (const Heightmap* heights = ResolveHeightmap())
    {
        m_Scale = heights->GetScale();
        m_Levels = heights->GetLevels();
    }
    m_SplatMaterials = std::make_unique<SplatMaterialSet>(terrainData);
    BuildNodes();
}

TerrainPatchRenderer::~TerrainPatchRenderer()
{
    m_SplatMaterials.reset();
    // Buffers still held by nodes move to the free list first, so the single loop below deletes
    // both the used and the spare ones.
    for (TerrainPatchNode& node : m_Nodes)
        if (node.vertexBuffer != nullptr)
            ReleaseVertexBuffer(node);
    if (IsGfxDevice())
        for (VBO* buffer : m_FreeBuffers)
            GetGfxDevice().DeleteVBO(buffer);
    m_FreeBuffers.clear();
}

// The terrain data is held by instance id and looked up on each use, so once it is destroyed
// callers get null instead of a stale pointer.
TerrainData* TerrainPatchRenderer::ResolveTerrainData() const { return ResolveTerrainObject<TerrainData>(m_TerrainData); }

const Heightmap* TerrainPatchRenderer::ResolveHeightmap() const
{
    TerrainData* data = ResolveTerrainData();
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

int TerrainPatchRenderer::Slot(int x, int z, int level) const { return Heightmap::PatchSlotOf(m_Levels, x, z, level); }

// Lays out one node per patch: with m_Levels = 2 the sides are 4, 2 and 1, giving 16 + 4 + 1
// nodes. m_Levels must be set beforehand because Slot uses it, and the single top patch must land
// in the last slot, where Root() looks for it. Old nodes are overwritten together with their
// buffer pointers, so buffers have to be released first. Submitted renderers keep raw node
// pointers, so this must not run between submitting and drawing.
void TerrainPatchRenderer::BuildNodes()
{
    m_Nodes.clear();
    const Heightmap* heights = ResolveHeightmap();
    if (heights == nullptr || !heights->IsUsable())
        return;
    m_Nodes.assign(size_t(heights->PatchCount()), TerrainPatchNode());
    for (int level = 0; level <= m_Levels; ++level)
    {
        const int side = 1 << (m_Levels - level);
        for (int z = 0; z < side; ++z)
            for (int x = 0; x < side; ++x)
            {
                TerrainPatchNode& node = m_Nodes[size_t(Slot(x, z, level))];
                node.x = x;
                node.z = z;
                node.level = level;
                node.maximumError = heights->StoredPatchError(x, z, level);
                const AABB box = heights->PatchBox(x, z, level);
                node.worldBounds = AABB(box.GetCenter() + m_Position, box.GetExtent());
            }
    }
}

// Stores plain, non-owning links in one direction only; the other renderer needs its own call to
// link back. A link must be cleared before the renderer it names is destroyed, because FindNode
// follows it.
void TerrainPatchRenderer::SetNeighbors(TerrainPatchRenderer* left, TerrainPatchRenderer* top,
                                        TerrainPatchRenderer* right, TerrainPatchRenderer* bottom)
{
    m_Neighbors[kLeft] = left;
    m_Neighbors[kTop] = top;
    m_Neighbors[kRight] = right;
    m_Neighbors[kBottom] = bottom;
}

TerrainPatchNode* TerrainPatchRenderer::FindNode(int x, int z, int level)
{
    TerrainPatchRenderer* owner = nullptr;
    return FindNode(x, z, level, owner);
}

// Accepts coordinates one step outside the grid and continues in the linked terrain on that side.
// On a level with side 4, x = -1 becomes x = 3 in the left neighbour and x = 4 becomes x = 0 in
// the right one. The result is null when there is no link or the level does not exist; owner names
// the renderer whose node was found and stays null otherwise.
TerrainPatchNode* TerrainPatchRenderer::FindNode(int x, int z, int level, TerrainPatchRenderer*& owner)
{
    owner = nullptr;
    if (level < 0 || level > m_Levels || m_Nodes.empty())
        return nullptr;
    const int side = 1 << (m_Levels - level);
    if (x == -1)
        return m_Neighbors[kLeft] != nullptr ? m_Neighbors[kLeft]->FindNode(side - 1, z, level, owner) : nullptr;
    if (x == side)
        return m_Neighbors[kRight] != nullptr ? m_Neighbors[kRight]->FindNode(0, z, level, owner) : nullptr;
    if (z == side)
        return m_Neighbors[kTop] != nullptr ? m_Neighbors[kTop]->FindNode(x, 0, level, owner) : nullptr;
    if (z == -1)
        return m_Neighbors[kBottom] != nullptr ? m_Neighbors[kBottom]->FindNode(x, side - 1, level, owner) : nullptr;
    if (x < 0 || z < 0 || x >= side || z >= side)
        return nullptr;
    owner = this;
    return &m_Nodes[size_t(Slot(x, z, level))];
}

// Bit 0 of the index steps in x and bit 1 in z, so child 3 of patch (1, 2) is (3, 5) one level
// finer. Level 0 is the finest and has no children.
TerrainPatchNode* TerrainPatchRenderer::Child(const TerrainPatchNode& node, int index)
{
    if (node.level == 0)
        return nullptr;
    return FindNode(2 * node.x + (index & 1), 2 * node.z + (index >> 1), node.level - 1);
}

TerrainPatchNode* TerrainPatchRenderer::Parent(const TerrainPatchNode& node)
{
    if (node.level >= m_Levels)
        return nullptr;
    return FindNode(node.x / 2, node.z / 2, node.level + 1);
}

TerrainPatchNode* TerrainPatchRenderer::Neighbour(const TerrainPatchNode& node, int direction,
                                                  TerrainPatchRenderer*& owner)
{
    // Directions run -x, +x, +z, -z. This is not the order of the Side enum, which indexes
    // m_Neighbors, so the two numberings must not be mixed. The edge mask bits follow the order
    // here.
    static const int dx[4] = {-1, 1, 0, 0}, dz[4] = {0, 0, 1, -1};
    return FindNode(node.x + dx[direction], node.z + dz[direction], node.level, owner);
}

// The same distance test as in Select, repeated for patches that ForceDrawn makes visible, since
// Select may have stopped above them without setting their near flag.
bool TerrainPatchRenderer::IsNear(const TerrainPatchNode& node) const
{
    return SqrDistancePointAABB(m_CameraPosition, node.worldBounds) < m_BaseMapDistanceSquared;
}

// Stops at a child that already has the state. That works for hiding because everything below a
// hidden or drawn patch is itself hidden, so code that changes states must keep this true.
void TerrainPatchRenderer::SetSubtree(TerrainPatchNode& node, int state)
{
    for (int i = 0; i < 4; ++i)
        if (TerrainPatchNode* child = Child(node, i))
        {
            if (child->state == state)
                continue;
            child->state = state;
            SetSubtree(*child, state);
        }
}

void TerrainPatchRenderer::SelectLevels(const Camera& camera, int maximumLOD, float pixelError, float baseMapDistance)
{
    SelectLevels(camera.GetPosition(), camera.GetScreenViewportRect(false).height, camera.GetFov(), maximumLOD,
                 pixelError, baseMapDistance);
}

void TerrainPatchRenderer::SelectLevels(const Vector3f& cameraPosition, float viewportHeight, float fieldOfView,
                                        int maximumLOD, float pixelError, float baseMapDistance)
{
    if (m_Nodes.empty())
        return;
    // Level 0 is full detail, so a larger maximumLOD means coarser terrain. Negative values count
    // as 0, and values above m_Levels leave just the root patch.
    m_FinestLevel = maximumLOD < 0 ? 0 : std::min(maximumLOD, m_Levels);
    // Turns a height error into the distance at which it covers pixelError pixels. With a viewport
    // height of 1000, a pixel error of 5 and a 90 degree field of view, the scale is 1000 / (2 * 5
    // * 1) = 100, so a patch with error 2 is fine enough beyond distance 200. Squares are kept so
    // that Select needs no square root.
    const float scale = viewportHeight / (2.0f * pixelError * std::fabs(std::tan(fieldOfView * kDegreesToRadians * 0.5f)));
    m_ErrorScaleSquared = scale * scale;
    m_CameraPosition = cameraPosition;
    m_BaseMapDistanceSquared = baseMapDistance * baseMapDistance;
    Select(Root());
}

void TerrainPatchRenderer::Select(TerrainPatchNode& node)
{
    const float d2 = SqrDistancePointAABB(m_CameraPosition, node.worldBounds);
    const float threshold = m_ErrorScaleSquared * node.maximumError * node.maximumError;
    // A patch is drawn once its error is small enough for its distance, or at the finest allowed
    // level. Inside its box the distance is 0, which never exceeds the threshold, so the patch
    // under the eye splits down to that level. An infinite error has the same effect at any
    // distance.
    if (d2 > threshold || node.level == m_FinestLevel)
    {
        node.state = kPatchDrawn;
        if (d2 < m_BaseMapDistanceSquared)
            node.flags |= kPatchNear;
        else
            node.flags &= uint8_t(~kPatchNear);
        SetSubtree(node, kPatchHidden);
        return;
    }
    node.state = kPatchSplit;
    for (int i = 0; i < 4; ++i)
        if (TerrainPatchNode* child = Child(node, i))
            Select(*child);
}

// Run SelectLevels on every linked renderer before this. The pass can split patches of
// neighbouring terrains, and a later Select there would overwrite those states; ForceDrawn also
// relies on the eye and base-map distance stored by the owner's own LOD pass.
void TerrainPatchRenderer::EnforceNeighbourLevels()
{
    if (!m_Nodes.empty())
        Enforce(Root());
}

void TerrainPatchRenderer::Enforce(TerrainPatchNode& node)
{
    if (node.state == kPatchHidden)
        return;
    if (node.state == kPatchSplit)
    {
        for (int i = 0; i < 4; ++i)
            if (TerrainPatchNode* child = Child(node, i))
                Enforce(*child);
        return;
    }
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainPatchRenderer* owner = nullptr;
        TerrainPatchNode* neighbour = Neighbour(node, direction, owner);
        // A hidden neighbour of the same level means that the ground there is covered by a coarser
        // patch, because finer coverage would have left it split. One level of difference is
        // allowed; only a hidden parent as well shows a gap of two or more. A top-level patch has
        // no parent to test.
        if (neighbour == nullptr || neighbour->state != kPatchHidden || neighbour->level == owner->m_Levels)
            continue;
        TerrainPatchNode* parent = owner->Parent(*neighbour);
        if (parent != nullptr && parent->state == kPatchHidden)
            owner->ForceDrawn(*parent);
    }
}

// Splits the covering patch downwards until this node is drawn. If a level 3 patch is drawn and a
// level 1 node is wanted, the recursion first replaces level 3 by its four level 2 children, then
// this call replaces the level 2 parent by its level 1 children.
void TerrainPatchRenderer::ForceDrawn(TerrainPatchNode& node)
{
    TerrainPatchNode* parent = Parent(node);
    if (parent == nullptr)
        return;
    if (parent->state == kPatchHidden)
        ForceDrawn(*parent);
    // A parent that is already split has its children drawn or split, so nothing is left to do.
    if (parent->state != kPatchDrawn)
        return;
    TerrainPatchNode* children[4];
    for (int i = 0; i < 4; ++i)
    {
        children[i] = Child(*parent, i);
        if (children[i] == nullptr)
            continue;
        children[i]->state = kPatchDrawn;
        if (IsNear(*children[i]))
            children[i]->flags |= kPatchNear;
        else
            children[i]->flags &= uint8_t(~kPatchNear);
        SetSubtree(*children[i], kPatchHidden);
    }
    // All four children and the parent get their final states before any check runs, because
    // Enforce reads the states of siblings too. The new patches are finer than the one they
    // replace and may now be too fine for their own neighbours, so the constraint spreads from
    // here.
    parent->state = kPatchSplit;
    for (TerrainPatchNode* child : children)
        if (child != nullptr)
            Enforce(*child);
}

// A side keeps its bit unless the neighbour is hidden, which after EnforceNeighbourLevels means
// one level coarser. With a coarser patch only in direction 1 the mask is 15 - 2 = 13. A terrain
// border without a link counts as full resolution. States must be final for all linked terrains
// before this is read.
int TerrainPatchRenderer::ComputeEdgeMask(const TerrainPatchNode& node)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainPatchRenderer* owner = nullptr;
        const TerrainPatchNode* neighbour = Neighbour(node, direction, owner);
        if (neighbour == nullptr || neighbour->state != kPatchHidden)
            mask |= 1 << direction;
    }
    return mask;
}

void TerrainPatchRenderer::Render(Camera* camera, int layer, bool castShadows, Material* materialTemplate)
{
    m_Layer = layer;
    m_Camera = camera;
    m_CastShadows = castShadows;
    m_Submitted = 0;
    if (m_Nodes.empty())
        return;
    m_BaseMapMaterial = m_SplatMaterials->GetBaseMapMaterial(materialTemplate);
    m_SplatMaterialArray = m_SplatMaterials->GetPassMaterials(materialTemplate, m_SplatMaterialCount);
    RenderNode(Root());
}

// Cleans up below a patch that was split in the last render but no longer is; RenderNode does not
// descend there any more. Buffers return to the free list, and the previous state becomes hidden
// so that a patch coming back is treated as new and refilled.
void TerrainPatchRenderer::ClearPreviousStates(TerrainPatchNode& node)
{
    for (int i = 0; i < 4; ++i)
        if (TerrainPatchNode* child = Child(node, i))
        {
            if (child->previousState == kPatchDrawn && child->vertexBuffer != nullptr)
                ReleaseVertexBuffer(*child);
            const bool wasSplit = child->previousState == kPatchSplit;
            child->previousState = kPatchHidden;
            if (wasSplit)
                ClearPreviousStates(*child);
        }
}

void TerrainPatchRenderer::RenderNode(TerrainPatchNode& node)
{
    if (node.state == kPatchDrawn)
    {
        const int mask = ComputeEdgeMask(node);
        if (node.previousState != kPatchDrawn)
        {
            if (node.vertexBuffer != nullptr)
                ReleaseVertexBuffer(node);
            // Submit needs these bounds now, while the buffer is filled only when the camera draws
            // the patch.
            if (const Heightmap* heights = ResolveHeightmap())
                node.range.localBounds = heights->PatchBox(node.x, node.z, node.level);
            // Must follow the release above, since ReleaseVertexBuffer clears both refill flags. A
            // reused buffer still holds another patch's data, so a newly drawn patch needs
            // vertices and indices.
            node.flags |= kPatchRefillVertices | kPatchRefillIndices;
            node.edgeMask = mask;
        }
        else if (node.maximumError == kTerrainInfinity)
        {
            // While the stored error is infinite the vertices are refilled on each render, even
            // though the patch was already drawn. Indices depend only on the edge mask and are
            // refilled only when it changes.
            node.flags |= kPatchRefillVertices;
            if (mask != node.edgeMask)
            {
                node.flags |= kPatchRefillIndices;
                node.edgeMask = mask;
            }
        }
        else if (mask != node.edgeMask)
        {
            // The vertices do not depend on the neighbours' levels, so a changed mask needs only
            // another index strip.
            node.flags |= kPatchRefillIndices;
            node.edgeMask = mask;
        }
        Submit(node);
        if (node.previousState == kPatchSplit)
            ClearPreviousStates(node);
    }
    else if (node.state == kPatchSplit)
    {
        if (node.previousState == kPatchDrawn && node.vertexBuffer != nullptr)
            ReleaseVertexBuffer(node);
        for (int i = 0; i < 4; ++i)
            if (TerrainPatchNode* child = Child(node, i))
                RenderNode(*child);
    }
    else
    {
        if (node.previousState == kPatchDrawn && node.vertexBuffer != nullptr)
            ReleaseVertexBuffer(node);
        if (node.previousState == kPatchSplit)
            ClearPreviousStates(node);
    }
    // Written last, because the branches above compare this render with the previous one.
    node.previousState = node.state;
}

void TerrainPatchRenderer::Submit(TerrainPatchNode& node)
{
    Matrix4x4f matrix;
    // Translation only: WritePatchVertices already applies the height map scale to the positions.
    matrix.SetTranslate(m_Position);
    auto add = [&](int32_t material) {
        QuadTreeNodeRenderer* renderer = QuadTreeNodeRenderer::Create(matrix, node.range.localBounds, material, m_Layer,
                                                                      m_CastShadows, true, m_Camera);
        if (renderer == nullptr)
            return;
        renderer->AttachPatch(this, &node);
        renderer->SetLightmapIndex(m_LightmapIndex);
        ++m_Submitted;
    };
    // A near patch gets one renderer per splat material, a far one a single base-map renderer.
    // With two splat materials both renderers share the node and its buffer; the first one drawn
    // does the refill and clears the flags, and the second draws the same data.
    if (node.flags & kPatchNear)
    {
        for (int i = 0; i < m_SplatMaterialCount; ++i)
            add(MaterialID(m_SplatMaterialArray != nullptr ? m_SplatMaterialArray[i] : nullptr));
    }
    else
        add(MaterialID(m_BaseMapMaterial));
}

VBO* TerrainPatchRenderer::AcquireVertexBuffer()
{
    if (!m_FreeBuffers.empty())
    {
        VBO* buffer = m_FreeBuffers.back();
        m_FreeBuffers.pop_back();
        return buffer;
    }
    return IsGfxDevice() ? GetGfxDevice().CreateVBO() : nullptr;
}

// Hands the buffer to the free list for any other patch; all patches have the same vertex count
// and layout. Pending refills are dropped with it, so a caller that keeps the patch drawn has to
// set the flags again.
void TerrainPatchRenderer::ReleaseVertexBuffer(TerrainPatchNode& node)
{
    if (node.vertexBuffer != nullptr)
        m_FreeBuffers.push_back(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    node.flags &= uint8_t(~(kPatchRefillVertices | kPatchRefillIndices));
}

void TerrainPatchRenderer::ReleaseAllBuffers()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        ReleaseVertexBuffer(node);
        // A patch that stays drawn is not seen as new by RenderNode, so without these flags its
        // next buffer would be drawn unfilled.
        node.flags |= kPatchRefillVertices | kPatchRefillIndices;
    }
    if (IsGfxDevice())
        for (VBO* buffer : m_FreeBuffers)
            GetGfxDevice().DeleteVBO(buffer);
    m_FreeBuffers.clear();
}

// Used when the size or level count may have changed. Buffers go back to the free list before
// BuildNodes overwrites the nodes, and the levels are read again before the slots are computed.
// Neighbour links and spare buffers survive.
void TerrainPatchRenderer::Rebuild()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        if (node.state == kPatchDrawn || node.vertexBuffer != nullptr)
            ReleaseVertexBuffer(node);
        node.state = node.previousState = kPatchHidden;
    }
    m_SplatMaterials->ReleaseMaterials();
    if (const Heightmap* heights = ResolveHeightmap())
    {
        m_Scale = heights->GetScale();
        m_Levels = heights->GetLevels();
    }
    m_SplatMaterials = std::make_unique<SplatMaterialSet>(m_TerrainData);
    BuildNodes();
}

// Changes only the errors; states and buffers stay until the next LOD and render passes use the
// new values.
void TerrainPatchRenderer::RecomputeErrors()
{
    const Heightmap* heights = ResolveHeightmap();
    if (heights == nullptr)
        return;
    for (TerrainPatchNode& node : m_Nodes)
        node.maximumError = heights->StoredPatchError(node.x, node.z, node.level);
}

void TerrainPatchRenderer::RecomputeBounds()
{
    const Heightmap* heights = ResolveHeightmap();
    if (heights == nullptr)
        return;
    for (TerrainPatchNode& node : m_Nodes)
    {
        const AABB box = heights->PatchBox(node.x, node.z, node.level);
        node.worldBounds = AABB(box.GetCenter() + m_Position, box.GetExtent());
    }
}

// ---- patch vertices and indices ----

void WritePatchVertices(const Heightmap& heightmap, const PatchVertexWriters& writers, int px, int pz, int level,
                        const TerrainPatchRenderer* renderer)
{
    const int W = heightmap.GetWidth(), H = heightmap.GetHeight();
    const int s = 1 << level;
    const Vector3f scale = heightmap.GetScale();
    const std::vector<int16_t>& heights = heightmap.GetHeights();
    const float toWorld = scale.y / Heightmap::kHeightRange;
    const float fs = float(s);
    // The uv runs from 0 to 1 over the whole terrain, not over the patch. With W = 513, px = 1 and
    // level 1, u starts at 32 / 512 = 0.0625 and grows by 2 / 512 per vertex.
    const float u0 = float(px * s * 16) / float(W - 1), v0 = float(pz * s * 16) / float(H - 1);
    const float du = fs / float(W - 1), dv = fs / float(H - 1);
    int vertex = 0;
    for (int i = 0; i <= 16; ++i)
        for (int j = 0; j <= 16; ++j, ++vertex)
        {
            const int x = px * 16 + i, z = pz * 16 + j;
            // Heights are stored column by column along x, H samples each, and a patch of level n
            // takes every 2^n-th sample. At level 1 with px = 1 and i = 2, x is 18 and the sample
            // column is 36. An index past the end gives height 0.
            const size_t entry = (size_t(x) * size_t(H) + size_t(z)) * size_t(s);
            const float sample = entry < heights.size() ? float(heights[entry]) : 0.0f;
            const float position[3] = {fs * (scale.x * float(x)), toWorld * sample, fs * (scale.z * float(z))};
            const Vector3f n = heightmap.NormalAcrossBorders(x * s, z * s, renderer);
            const float normal[3] = {n.x, n.y, n.z};
            const float uv[2] = {u0 + du * float(i), v0 + dv * float(j)};
            std::memcpy(writers.position + size_t(vertex) * size_t(writers.positionStride), position, sizeof(position));
            std::memcpy(writers.normal + size_t(vertex) * size_t(writers.normalStride), normal, sizeof(normal));
            std::memcpy(writers.uv + size_t(vertex) * size_t(writers.uvStride), uv, sizeof(uv));
        }
}

void RefreshPatchVertices(const Heightmap& heightmap, VBO& buffer, PatchDrawRange& range, int px, int pz, int level,
                          const TerrainPatchRenderer* renderer)
{
    // One staging block shared by all calls, so two refills must never overlap.
    alignas(32) static uint8_t block[kPatchVertexCount * kPatchVertexStride];
    VertexUploadData data;
    auto channel = [&](int index, uint8_t offset, uint8_t dimension) {
        data.channels[index].stream = 0;
        data.channels[index].offset = offset;
        data.channels[index].format = kChannelFormatFloat;
        data.channels[index].dimension = dimension;
    };
    channel(kShaderChannelVertex, 0, 3);
    channel(kShaderChannelNormal, 12, 3);
    channel(kShaderChannelTexCoord0, 24, 2);
    // The second uv set reads the same bytes as the first, which keeps the stride at 32.
    channel(kShaderChannelTexCoord1, 24, 2);
    data.streams[0].channelMask = kVertexChannelMaskVertex | kVertexChannelMaskNormal | kVertexChannelMaskTexCoord0 |
                                  kVertexChannelMaskTexCoord1;
    data.streams[0].offset = 0;
    data.streams[0].stride = kPatchVertexStride;
    PatchVertexWriters writers{block, kPatchVertexStride, block + 12, kPatchVertexStride, block + 24, kPatchVertexStride};
    WritePatchVertices(heightmap, writers, px, pz, level, renderer);
    data.buffer = block;
    data.bufferSize = int32_t(sizeof(block));
    data.vertexCount = kPatchVertexCount;
    buffer.UploadVertexData(data);
    range.vertexCount = kPatchVertexCount;
    range.localBounds = heightmap.PatchBox(px, pz, level);
}

// Sets only the count and topology; the start values of the range keep their zero defaults, as
// each buffer holds exactly one patch.
void RefreshPatchIndices(VBO& buffer, PatchDrawRange& range, int edgeMask)
{
    int count = 0;
    const uint16_t* indices = GetPatchIndexStrip(edgeMask, count);
    IndexUploadData data;
    data.indices = indices;
    data.count = count;
    buffer.UploadIndexData(data);
    range.indexCount = count;
    range.topology = kDrawTriangleStrip;
}

// ---- quadtree node renderer ----

QuadTreeNodeRenderer* QuadTreeNodeRenderer::Create(const Matrix4x4f& matrix, const AABB& localBounds, int32_t material,
                                                   int layer, bool castShadows, bool receiveShadows, Camera* camera)
{
    if (gNodeRendererPool == nullptr)
        gNodeRendererPool = new FixedBlockPool("QuadTreeNodeRenderer", int(sizeof(QuadTreeNodeRenderer)), 65536,
                                               VORNA_MEMLABEL(PoolAlloc));
    void* block = gNodeRendererPool->Allocate();
    if (block == nullptr)
        return nullptr;
    ++gLiveNodeRenderers;
    // Built inside a pool block, so it must end through Destroy and never through delete.
    auto* renderer = new (block) QuadTreeNodeRenderer();
    renderer->Initialize(matrix, localBounds, PPtr<Material>(material), layer, castShadows, receiveShadows);
    IntermediateRenderers& list =
        camera != nullptr ? camera->GetIntermediateRenderers() : GetRendererScene().GetIntermediateRenderers();
    list.Add(renderer, renderer->GetLayer());
    return renderer;
}

void QuadTreeNodeRenderer::Render(int, const VertexChannelBindings& channels)
{
    if (m_PatchRenderer == nullptr || m_Node == nullptr || !IsGfxDevice())
        return;
    TerrainPatchNode& node = *m_Node;
    // The buffer is taken at the first draw, not at submission, so a patch that is submitted but
    // never drawn claims none and keeps its refill flags for later.
    if (node.vertexBuffer == nullptr)
        node.vertexBuffer = m_PatchRenderer->AcquireVertexBuffer();
    if (node.vertexBuffer == nullptr)
        return;
    const Heightmap* heights = m_PatchRenderer->ResolveHeightmap();
    if (heights == nullptr)
        return;
    if (node.flags & kPatchRefillVertices)
    {
        RefreshPatchVertices(*heights, *node.vertexBuffer, node.range, node.x, node.z, node.level, m_PatchRenderer);
        node.flags &= uint8_t(~kPatchRefillVertices);
    }
    if (node.flags & kPatchRefillIndices)
    {
        RefreshPatchIndices(*node.vertexBuffer, node.range, node.edgeMask);
        node.flags &= uint8_t(~kPatchRefillIndices);
    }
    GfxDevice& device = GetGfxDevice();
    if (m_CustomProperties != nullptr)
        ApplyCustomPropertiesToDevice(*m_CustomProperties, device);
    node.vertexBuffer->DrawIndexRange(channels, uint32_t(node.range.firstIndexByte), uint32_t(node.range.indexCount),
                                      uint32_t(node.range.topology), uint32_t(node.range.firstVertex),
                                      uint32_t(node.range.vertexCount));
}

void QuadTreeNodeRenderer::Destroy()
{
    // The destructor runs by hand because the pool only takes back raw memory; no member may be
    // touched afterwards.
    this->~QuadTreeNodeRenderer();
    gNodeRendererPool->Deallocate(this);
    --gLiveNodeRenderers;
}

int GetLiveQuadTreeNodeRendererCount() { return gLiveNodeRenderers; }

void CleanupQuadTreeNodeRendererPool()
{
    // Live renderers still sit in the pool's memory, so the pool stays while any exist. After a
    // release the next Create makes a new pool.
    if (gLiveNodeRenderers != 0)
        return;
    delete gNodeRendererPool;
    gNodeRendererPool = nullptr;
}
