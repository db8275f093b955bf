// MeshRenderer: following the mesh, the scaled copy, bounds, the single draw and the batched draws.
//
// Rules kept: the scaled copy is held by instance id, so a clean-up that destroys every object first leaves nothing
// to free twice; a renderer whose mesh is destroyed marks its bounds (the next refresh reports the empty box).
#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Transform/Transform.h"

// Draws renderers that show a mesh, singly or in batches, and keeps their local bounds current.
// Messages about the transform and the mesh mostly set flags, and the real work waits until a mesh
// to draw or a box is asked for. Both drawing paths go through GetMeshForRendering, which hands
// out the followed mesh or, under a non-uniform world scale, a private copy with that scale
// applied. RenderMultiple cuts the queue into runs of neighbouring instances that agree in their
// state, and merges each run in the device or falls back to single draws.
VORNA_REGISTER_CLASS(MeshRenderer, Renderer, kConcrete, .init = &MeshRenderer::InitializeClass)

namespace
{
// Largest index total of one static run, counting the extra indices that strips need. A renderer
// that would pass it starts the next run.
constexpr uint32_t kStaticBatchIndexLimit = 49152;
constexpr uint32_t kDynamicBatchMaxVertices = 65536; // a run's vertex total stays below
constexpr uint32_t kDynamicBatchMaxIndices = 32000;
// Limits for one mesh, not for the run. A mesh must meet both: 300 vertices with 3 channels give
// 900 and pass, while with 4 channels the most is 225 vertices.
constexpr uint32_t kDynamicBatchMaxVertexCount = 300;
constexpr uint32_t kDynamicBatchMaxVertexAttributes = 900;
// The batching's walks over a run ask for the renderer this many entries ahead (a run holds thousands of
// renderers scattered in memory, whose lines the forward loop's walk has left the caches again).
constexpr size_t kBatchPrefetchDistance = 8;

// The build settings' switch, handed in by the player start-up once the global managers are loaded.
bool gDynamicBatching = true;

// The pointer goes through Object first because a void pointer carries no type to adjust from. The
// receiver therefore has to be handed in as the address of its Object part.
MeshRenderer* AsMeshRenderer(void* receiver) { return static_cast<MeshRenderer*>(static_cast<Object*>(receiver)); }
void TransformChangedMessage(void* receiver, int, MessageData& data)
{
    // The change mask travels in the low 32 bits of the message data; higher bits are cut off.
    AsMeshRenderer(receiver)->OnTransformChanged(int(uint32_t(data.data)));
}
void MeshBoundsMessage(void* receiver, int, MessageData&) { AsMeshRenderer(receiver)->OnMeshBoundsChanged(); }
void MeshDeleteMessage(void* receiver, int, MessageData&) { AsMeshRenderer(receiver)->OnMeshDeleted(); }
void MeshModifiedMessage(void* receiver, int, MessageData&) { AsMeshRenderer(receiver)->OnMeshModified(); }

// Without a property block the device is left as it is, so values applied for an earlier renderer
// are not reset here.
void ApplyRendererProperties(const BaseRenderer& renderer)
{
    const CustomPropertyBlock* props = renderer.GetCustomProperties();
    if (props == nullptr)
        return;
    ApplyCustomPropertiesToDevice(*props, GetGfxDevice());
}

// Unchecked cast: it relies on IsMeshRenderer, registered beside the batch routine, having turned
// away renderers of other classes.
MeshRenderer& AsMesh(const BatchInstance& instance) { return *static_cast<MeshRenderer*>(instance.renderer); }

// Extra indices a strip costs when it is merged with others; other topologies cost nothing.
// Callers pass 1 for the first strip of a run and 3 for each later one, so strips of 10 and 20
// indices count as 11 + 23 = 34.
uint32_t StripExtra(int topology, uint32_t amount) { return topology == kMeshTopologyTriangleStrip ? amount : 0; }

void RenderMultipleMeshes(const BatchInstance* instances, size_t count, const VertexChannelBindings& pass)
{
    MeshRenderer::RenderMultiple(instances, count, pass);
}

// The routine reads every queued renderer as a MeshRenderer: another renderer that reports the mesh kind is
// drawn on its own.
// The exact class is compared first: it is what every queued mesh renderer is, and a cast through the class
// hierarchy for each of thousands of renderers a frame costs more than the batching's own work on them.
bool IsMeshRenderer(const BaseRenderer& renderer)
{
    // The slower cast runs only when the exact type differs, and it still accepts classes derived
    // from MeshRenderer.
    return typeid(renderer) == typeid(MeshRenderer) || dynamic_cast<const MeshRenderer*>(&renderer) != nullptr;
}
} // namespace

// Ties the class to its messages and to the batch renderer. The predicate is registered together
// with the routine because the routine casts without checking.
void MeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kTransformChanged, &TransformChangedMessage, kMessageDataInt);
    RegisterMessageHandler(kClassID, kDidModifyBounds, &MeshBoundsMessage, 0);
    RegisterMessageHandler(kClassID, kDidDeleteMesh, &MeshDeleteMessage, 0);
    RegisterMessageHandler(kClassID, kDidModifyMesh, &MeshModifiedMessage, 0);
    SetBatchRenderRoutine(kRendererMesh, &RenderMultipleMeshes, &IsMeshRenderer);
}

MeshRenderer::MeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererMesh), m_MeshUserNode(this)
{
}

// The copy belongs to this renderer and is deleted with it. The user node is cleared so that the
// mesh's list does not keep an entry pointing into a destroyed renderer.
MeshRenderer::~MeshRenderer()
{
    DropScaledMesh();
    m_MeshUserNode.Clear();
}

void MeshRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // The mesh reference is resolved only after the base class has finished loading, since
    // following a mesh also marks the bounds held there.
    UpdateCachedMesh();
}

void MeshRenderer::Deactivate(DeactivateOperation operation)
{
    Renderer::Deactivate(operation);
    DropScaledMesh();
}

// A renderer with a subset list draws from the shared combined mesh, and GetMeshForRendering no
// longer builds a scaled copy for it, so an existing copy is given up here.
void MeshRenderer::SetSubsetIndex(int index, int subset)
{
    Renderer::SetSubsetIndex(index, subset);
    DropScaledMesh();
}

// ---- Following the mesh ----

void MeshRenderer::SetSharedMesh(PPtr<Mesh> mesh)
{
    m_MeshReference = mesh;
    UpdateCachedMesh();
}

// Resolves the reference and moves this renderer from the old mesh to the new one. An unchanged
// mesh returns early, which keeps the subset list and the scaled copy. Coming from no mesh also
// keeps a subset list that was set beforehand; only a switch away from an existing mesh clears it.
void MeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_MeshReference.Get();
    if (mesh == m_CachedMesh)
        return;
    // A static batch's subset list belongs to the combined mesh drawn so far.
    if (m_CachedMesh != nullptr)
        ClearSubsetIndices();
    m_ScaledMeshDirty = true;
    // Kept apart from the dirty flag: an equal scale matrix alone must not let a copy made from
    // the previous mesh be used again.
    m_MeshChanged = true;
    m_CachedMesh = mesh;
    m_TransformDirty = true;
    BoundsChanged();
    // The node leaves the old mesh's user list before it joins the new one; with no new mesh it
    // stays unlinked.
    m_MeshUserNode.Clear();
    if (mesh != nullptr)
        mesh->GetObjectUsers().AddNode(m_MeshUserNode);
}

void MeshRenderer::OnTransformChanged(int changeMask)
{
    // Only a change carrying this bit makes the next draw look at the scale again. For other
    // changes the present copy stays valid, because it holds nothing but the scale.
    if ((changeMask & 8) != 0)
        m_ScaledMeshDirty = true;
    TransformChanged();
}

// Touches the bounds only. The vertex data did not change, so the scaled copy is not marked for
// rebuilding.
void MeshRenderer::OnMeshBoundsChanged()
{
    m_TransformDirty = true;
    BoundsChanged();
}

// Forgets the raw pointer at once, since drawing and bounds use it without asking the reference
// again. The reference itself is left alone, so a later UpdateCachedMesh can resolve it anew.
void MeshRenderer::OnMeshDeleted()
{
    m_CachedMesh = nullptr;
    m_MeshUserNode.Clear();
    // The next bounds refresh reports the empty box of a renderer without a mesh.
    BoundsChanged();
}

void MeshRenderer::OnMeshModified()
{
    m_MeshChanged = true;
    m_ScaledMeshDirty = true;
    m_TransformDirty = true;
    BoundsChanged();
}

// Null has two meanings here: no copy was ever made, or the holder exists but its mesh has been
// destroyed elsewhere. GetMeshForRendering tells them apart by testing m_ScaledMesh itself.
Mesh* MeshRenderer::GetScaledMesh() const { return m_ScaledMesh != nullptr ? m_ScaledMesh->copy.Get() : nullptr; }

void MeshRenderer::DropScaledMesh()
{
    if (m_ScaledMesh == nullptr)
        return;
    // The copy is looked up through its reference, so one that is already gone is skipped and only
    // the holder is freed.
    if (Mesh* copy = m_ScaledMesh->copy.Get())
        DeleteObject(copy);
    m_ScaledMesh.reset();
    m_ScaledMeshDirty = false;
}

// Returns the mesh to draw, or null without one, and may build or rebuild the scaled copy on the
// way. Work happens only while the dirty flag is set, so repeated calls within a frame are cheap.
// The batching depends on this, as it asks once while forming a run and again while writing it.
Mesh* MeshRenderer::GetMeshForRendering()
{
    if (m_CachedMesh == nullptr)
        return nullptr;
    // Renderers with a subset list never reach the rebuild below: they share a combined mesh, and
    // a private copy would break the sharing.
    if (!m_ScaledMeshDirty || !GetSubsetIndices().empty())
        return m_ScaledMesh != nullptr && GetScaledMesh() != nullptr ? GetScaledMesh() : m_CachedMesh;
    m_ScaledMeshDirty = false;
    Transform* transform = GetTransform();
    Matrix4x4f positionRotation, scale;
    float uniformScale = 1.0f;
    const int kind =
        transform != nullptr ? transform->GetWorldMatricesSplitScale(positionRotation, scale, uniformScale) : 0;
    // A uniform scale, or none, is left to the world matrix, so the original mesh serves and a
    // copy from an earlier non-uniform scale is released. A mesh without vertices has nothing to
    // scale.
    if ((kind & kNonUniformScale) == 0 || m_CachedMesh->GetVertexCount() == 0)
    {
        DropScaledMesh();
        m_MeshChanged = false;
        return m_CachedMesh;
    }
    // The copy was destroyed from outside. Dropping the empty holder sends the code to the
    // creation branch below instead of comparing against a lost mesh.
    if (m_ScaledMesh != nullptr && GetScaledMesh() == nullptr)
        m_ScaledMesh.reset();
    if (m_ScaledMesh != nullptr && !m_MeshChanged)
    {
        // Each element is compared with a tolerance of 1e-5, so rounding noise from a rotating
        // parent does not rebuild the vertices: 2.000001 against 2.0 keeps the copy, 2.001
        // rebuilds it.
        bool same = true;
        for (int i = 0; i < 16 && same; ++i)
            same = std::fabs(scale[i] - m_ScaledMesh->scale[i]) <= 1e-5f;
        if (same)
            return GetScaledMesh();
    }
    if (m_ScaledMesh == nullptr)
    {
        auto* copy = static_cast<Mesh*>(
            CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        if (copy == nullptr)
            return m_CachedMesh;
        copy->Reset();
        copy->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        copy->SetHideFlags(kHideAndDontSave);
        m_ScaledMesh = std::make_unique<ScaledMesh>();
        m_ScaledMesh->copy = PPtr<Mesh>(copy);
    }
    m_MeshChanged = false;
    // The matrix is stored with the copy it produced, for the comparison at the next change. The
    // copy is then refilled from the original mesh and not from its own old vertices, so scales do
    // not pile up.
    m_ScaledMesh->scale = scale;
    Mesh* copy = GetScaledMesh();
    copy->CopyTransformed(*m_CachedMesh, scale);
    return copy;
}

// ---- Bounds and identity ----

const SubMesh& MeshRenderer::GetSubMesh(const Mesh& mesh, int index)
{
    const uint32_t count = mesh.GetSubMeshCount();
    return mesh.GetSubMesh(count == 0 ? 0 : std::min(uint32_t(index), count - 1));
}

// Picks the box by how the renderer draws: the whole mesh's box normally, or just its own
// submeshes' boxes when it is part of a combined mesh, whose full box would cover the other
// members too. Without a mesh it is a zero box at the origin.
void MeshRenderer::UpdateLocalAABB()
{
    AABB box(Vector3f::zero, Vector3f::zero);
    const Mesh* mesh = m_CachedMesh;
    if (mesh != nullptr && GetSubsetIndices().empty())
        box = mesh->GetBounds();
    else if (mesh != nullptr && mesh->GetSubMeshCount() > 0)
    {
        if (GetMaterialCount() == 1)
            box = GetSubMesh(*mesh, GetSubsetIndex(0)).localAABB;
        else
        {
            const float inf = std::numeric_limits<float>::infinity();
            // Starting from inverted infinities lets the first submesh set both corners. Boxes
            // covering x from 0 to 2 and from 5 to 9 give 0 and 9, stored as centre 4.5 and extent
            // 4.5.
            Vector3f lo(inf, inf, inf), hi(-inf, -inf, -inf);
            for (int i = 0; i < GetMaterialCount(); ++i)
            {
                const AABB& sub = GetSubMesh(*mesh, GetSubsetIndex(i)).localAABB;
                const Vector3f a = sub.GetCenter() - sub.GetExtent(), b = sub.GetCenter() + sub.GetExtent();
                lo = Vector3f(std::min(lo.x, a.x), std::min(lo.y, a.y), std::min(lo.z, a.z));
                hi = Vector3f(std::max(hi.x, b.x), std::max(hi.y, b.y), std::max(hi.z, b.z));
            }
            // With no material the corners are still infinite, so the zero box is kept.
            if (GetMaterialCount() > 0)
                box = AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
        }
    }
    m_TransformInfo.localAABB = box;
}

// Uses the combined mesh's instance id as the batch id: renderers agree exactly when they draw
// from the same mesh. 0 means not statically batched, which RenderMultiple uses to choose its
// path.
int MeshRenderer::GetStaticBatchIndex() const
{
    if (GetSubsetIndices().empty() || m_CachedMesh == nullptr)
        return 0;
    return m_CachedMesh->GetInstanceID();
}

// The key names the followed mesh even while a scaled copy is what gets drawn.
uint32_t MeshRenderer::GetMeshKey() const { return m_CachedMesh != nullptr ? m_CachedMesh->GetInternalMeshID() : 0; }

void MeshRenderer::SetDynamicBatching(bool enabled) { gDynamicBatching = enabled; }

bool MeshRenderer::IsDynamicBatching() { return gDynamicBatching; }

// Tells whether one mesh is small enough to have its vertices rewritten for each draw. The cost is
// vertices times requested channels, so richer vertex formats allow fewer vertices.
bool MeshRenderer::CanDynamicBatch(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    if (mesh.GetStreamCompression() != 0 || mesh.GetTotalIndexCount() == 0 || vertexCount > kDynamicBatchMaxVertexCount)
        return false;
    // The channels counted in place (bit sums of pairs, nibbles, bytes): a popcount call a mesh otherwise,
    // where the build targets processors without the instruction.
    uint32_t channels = channelMask - ((channelMask >> 1) & 0x55555555u);
    // For mask 1011 the first step leaves the pair sums 1 and 2, this one adds them to 3, and the
    // multiplication gathers all byte sums in the top byte, giving 3 channels.
    channels = (channels & 0x33333333u) + ((channels >> 2) & 0x33333333u);
    channels = (((channels + (channels >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24;
    return vertexCount * channels <= kDynamicBatchMaxVertexAttributes;
}

// ---- Drawing ----

void MeshRenderer::Render(int subsetIndex, const VertexChannelBindings& channels)
{
    Mesh* mesh = GetMeshForRendering();
    if (mesh == nullptr)
        return;
    ApplyRendererProperties(*this);
    DrawMeshSubmesh(channels, *mesh, uint32_t(subsetIndex));
}

namespace
{
// `propsOwner` is the first renderer of the whole call: its overrides hold for every draw of it.
void RenderOneByOne(const BatchInstance* instances, size_t count, const VertexChannelBindings& channels,
                    float savedScale, const BaseRenderer& propsOwner)
{
    GfxDevice& device = GetGfxDevice();
    for (size_t k = 0; k < count; ++k)
    {
        // The mesh and buffer are fetched again for each instance, as neighbours need not share
        // them. An instance lacking either is skipped and the rest are still drawn.
        MeshRenderer& renderer = AsMesh(instances[k]);
        Mesh* mesh = renderer.GetMeshForRendering();
        VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(channels.sourceMask) : nullptr;
        if (vbo == nullptr)
            continue;
        ApplyRendererProperties(propsOwner);
        // Set before every draw because a merged dynamic run earlier in the same call leaves the
        // built-in scale at 1.
        device.SetBuiltinScale(savedScale);
        device.SetWorldMatrixAndType(instances[k].xform.GetPtr(), int32_t(instances[k].xformType));
        DrawVBOSubmesh(*vbo, *mesh, channels, uint32_t(instances[k].subsetIndex));
    }
}
} // namespace

// Walks the queue once, in order. Each pass of the loop takes the instance at i, extends end over
// the following instances that may join it, draws that run and continues at end, so the drawing
// order of the queue is kept.
void MeshRenderer::RenderMultiple(const BatchInstance* instances, size_t n, const VertexChannelBindings& channels)
{
    if (n == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    // Read before any drawing, since dynamic runs overwrite this value and the single draws have
    // to put it back.
    const float savedScale = device.GetBuiltinParamValues().scale[3];
    ApplyRendererProperties(AsMesh(instances[0]));
    const uint32_t wanted = channels.sourceMask;
    const bool dynamicBatching = gDynamicBatching;

    size_t i = 0;
    while (i < n)
    {
        MeshRenderer& first = AsMesh(instances[i]);
        Mesh* mesh = first.GetMeshForRendering();
        VBO* vbo = mesh != nullptr ? mesh->GetSharedVBO(wanted) : nullptr;
        if (vbo == nullptr)
        {
            ++i;
            continue;
        }
        // Channels that are both wanted and present in the buffer. Members of a run must match
        // here, because one vertex layout serves the whole merged draw.
        const uint32_t available = mesh->GetChannelsInVBO() & wanted;
        const int staticId = first.GetStaticBatchIndex();
        const SubMesh& sub = GetSubMesh(*mesh, instances[i].subsetIndex);
        const int topology = sub.topology;
        uint32_t vertices = sub.vertexCount;
        uint32_t indices = sub.indexCount + StripExtra(topology, 1);
        const uint32_t type = instances[i].xformType;
        size_t end = i + 1;

        if (staticId != 0)
        {
            for (; end < n; ++end)
            {
                const BatchInstance& next = instances[end];
                MeshRenderer& r = AsMesh(next);
                // Renderers of one combined mesh still have to agree in transform type, since the
                // run is drawn with a single type and matrix.
                if (next.xformType != type || r.GetStaticBatchIndex() != staticId)
                    break;
                Mesh* m = r.GetMeshForRendering();
                if (m == nullptr)
                    break;
                const SubMesh& s = GetSubMesh(*m, next.subsetIndex);
                if (s.topology != topology || m->GetSharedVBO(wanted) != vbo ||
                    (m->GetChannelsInVBO() & wanted) != available)
                    break;
                const uint32_t grown = indices + s.indexCount + StripExtra(topology, 3);
                if (grown > kStaticBatchIndexLimit)
                    break;
                indices = grown;
            }
            IndexBufferData indexData;
            mesh->GetIndexBufferData(indexData);
            // Merging needs at least two members and index data readable by the CPU; otherwise the
            // same run is drawn one by one.
            if (end - i >= 2 && indexData.indices != nullptr)
            {
                device.BeginStaticBatching(channels, topology);
                for (size_t k = i; k < end; ++k)
                {
                    const SubMesh& s = GetSubMesh(*mesh, instances[k].subsetIndex);
                    device.StaticBatchMesh(s.firstVertex, s.vertexCount, indexData, s.firstByte, s.indexCount);
                }
                // The first member's matrix is used for the whole run, so the combined mesh's
                // vertices have to be in one common space.
                device.EndStaticBatching(*vbo, instances[i].xform.GetPtr(), int32_t(type), mesh->GetChannelsInVBO());
                mesh->SetCurrentCPUFence(device.InsertCPUFence());
            }
            else
                RenderOneByOne(instances + i, end - i, channels, savedScale, *instances[0].renderer);
            i = end;
            continue;
        }

        // Meshes that cannot start a dynamic run are drawn alone and the walk moves on by one.
        // Line strips always land here, whereas triangle strips can be merged at the price of
        // extra indices.
        if (!dynamicBatching || !CanDynamicBatch(*mesh, wanted, vertices) || indices > kDynamicBatchMaxIndices - 1 ||
            topology == kMeshTopologyLineStrip)
        {
            RenderOneByOne(instances + i, 1, channels, savedScale, *instances[0].renderer);
            ++i;
            continue;
        }
        for (; end < n; ++end)
        {
            if (end + kBatchPrefetchDistance < n)
                AsMesh(instances[end + kBatchPrefetchDistance]).PrefetchForBatching();
            const BatchInstance& next = instances[end];
            MeshRenderer& r = AsMesh(next);
            // A member with a subset list ends the run, leaving it to the static path on the next
            // pass.
            if (next.xformType != type || !r.GetSubsetIndices().empty())
                break;
            Mesh* m = r.GetMeshForRendering();
            if (m == nullptr)
                break;
            const SubMesh& s = GetSubMesh(*m, next.subsetIndex);
            if (s.topology != topology || !CanDynamicBatch(*m, wanted, s.vertexCount))
                break;
            const uint32_t grownVertices = vertices + s.vertexCount;
            const uint32_t grownIndices = indices + s.indexCount + StripExtra(topology, 3);
            // For a list mesh of 24 vertices and 36 indices the index limit bites first: 888
            // copies make 31968 indices and 21312 vertices, and the 889th would reach 32004.
            if (grownVertices >= kDynamicBatchMaxVertices || grownIndices > kDynamicBatchMaxIndices)
                break;
            if (m->GetSharedVBO(wanted) == nullptr || (m->GetChannelsInVBO() & wanted) != available)
                break;
            vertices = grownVertices;
            indices = grownIndices;
        }
        // A run whose submeshes hold no vertices or no indices has nothing to draw and is passed
        // over whole.
        if (vertices == 0 || indices == 0)
        {
            i = end;
            continue;
        }
        if (end - i < 2)
        {
            RenderOneByOne(instances + i, end - i, channels, savedScale, *instances[0].renderer);
            i = end;
            continue;
        }
        // The number is taken before writing so that each mesh can be marked with it, and
        // InsertCPUFence after the draw closes the run. Both calls have to enclose the same batch.
        const uint32_t fence = device.GetNextCPUFence();
        device.BeginDynamicBatching(channels, available, vertices, indices, topology);
        int32_t lastType = -1;
        // A run mostly draws one mesh many times: its vertex and index descriptions are read once for each
        // stretch of the same mesh (nothing changes a mesh while the run is written).
        Mesh* described = nullptr;
        VertexBufferData vertexData;
        IndexBufferData indexData;
        for (size_t k = i; k < end; ++k)
        {
            if (k + kBatchPrefetchDistance < end)
                AsMesh(instances[k + kBatchPrefetchDistance]).PrefetchForBatching();
            Mesh* m = AsMesh(instances[k]).GetMeshForRendering();
            if (m == nullptr)
                continue;
            const SubMesh& s = GetSubMesh(*m, instances[k].subsetIndex);
            lastType = int32_t(instances[k].xformType);
            if (m != described)
            {
                m->GetVertexBufferData(vertexData, available);
                m->GetIndexBufferData(indexData);
                described = m;
            }
            // Empty submeshes may sit inside a run; they add nothing to the totals reserved above
            // and are not sent to the device.
            if (indexData.indices != nullptr && s.vertexCount != 0 && s.indexCount != 0)
            {
                m->SetCurrentCPUFence(fence);
                device.DynamicBatchMesh(instances[k].xform.GetPtr(), vertexData, s.firstVertex, s.vertexCount,
                                        indexData, s.firstByte, s.indexCount);
            }
        }
        // The vertices now carry the whole matrix: a uniformly scaled run is drawn as a non-uniform one.
        if (lastType >= 0 && (lastType & kUniformScale) != 0)
            lastType = (lastType & ~3) | kNonUniformScale;
        device.SetBuiltinScale(1.0f);
        device.EndDynamicBatching(lastType);
        device.InsertCPUFence();
        i = end;
    }
}
