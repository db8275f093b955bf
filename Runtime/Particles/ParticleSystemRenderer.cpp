// ParticleSystemRenderer: class set-up, cached meshes, bounds, the draw of one system with its renderer-less
// descendants, sorting and the batched draw. The geometry writers are in ParticleGeometry.cpp.
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Mesh/BatchRenderer.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/TriangleStrips.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Transform/Transform.h"

// Draws a particle system together with its renderer-less descendants, one renderer at a time
// through Render or several per vertex chunk through RenderBatched. Both paths wait for the
// particle jobs, count the particles of the tree and pass that total to RenderSystem, which sizes
// its arrays by it and chooses between the system's own buffer and a gathered copy. Counting,
// gathering, bounds and rotation axes walk the tree through ForEachRendererlessChild, so they
// agree on which systems belong to a draw. UpdateCachedMeshes looks the meshes up ahead of
// drawing, and the mesh-deleted message drops cached pointers again.
VORNA_REGISTER_CLASS(ParticleSystemRenderer, Renderer, kConcrete, .init = &ParticleSystemRenderer::InitializeClass)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(ParticleSystemRenderer)

namespace
{
void MeshDeletedMessage(void* receiver, int, MessageData&)
{
    // The receiver arrives as a void pointer to Object, so it goes back to Object first; casting
    // straight to the derived class would skip any base offset adjustment.
    static_cast<ParticleSystemRenderer*>(static_cast<Object*>(receiver))->OnMeshDeleted();
}

void RenderBatchedRoutine(const BatchInstance* instances, size_t count, const VertexChannelBindings& pass)
{
    ParticleSystemRenderer::RenderBatched(instances, count, pass);
}

// Mesh particles are drawn one renderer at a time.
bool AdmitToBatch(const BaseRenderer& renderer)
{
    const auto* particles = dynamic_cast<const ParticleSystemRenderer*>(&renderer);
    return particles != nullptr && particles->m_RenderMode != kParticleRenderMesh;
}

// Lookups do not change the GameObject; its queries are not const.
ParticleSystem* SystemOf(const Component& component)
{
    auto* gameObject = const_cast<GameObject*>(component.GetGameObjectPtr());
    Component* system =
        gameObject != nullptr ? gameObject->QueryComponentByClassID(ParticleSystem::kClassID) : nullptr;
    return static_cast<ParticleSystem*>(system);
}

// The renderer-less descendant systems of a system's transform: a child with its own renderer is skipped
// with its subtree, a child without a system ends the descent there.
template <class F>
void ForEachRendererlessChild(const ParticleSystem& system, F&& f)
{
    auto* gameObject = const_cast<GameObject*>(system.GetGameObjectPtr());
    if (gameObject == nullptr)
        return;
    const Transform* transform = gameObject->GetTransformPtr();
    if (transform == nullptr)
        return;
    // Only direct children are visited. Callers go deeper by calling themselves from f, which is
    // why a child without a system ends the walk below it.
    for (int c = 0; c < transform->GetChildrenCount(); ++c)
    {
        GameObject* child = transform->GetChild(c)->GetGameObjectPtr();
        if (child == nullptr || child->QueryComponentByClassID(ParticleSystemRenderer::kClassID) != nullptr)
            continue;
        auto* childSystem = static_cast<ParticleSystem*>(child->QueryComponentByClassID(ParticleSystem::kClassID));
        if (childSystem != nullptr)
            f(*childSystem);
    }
}

// Float to Int32, truncating toward zero and saturating; NaN gives 0.
int32_t SaturatingKey(float v)
{
    // Only NaN compares unequal to itself. It has to be caught before the range tests, since both
    // are false for it and converting NaN to an integer is undefined.
    if (!(v == v))
        return 0;
    // As a float this literal rounds up to 2147483648, so the test catches the first value that no
    // longer fits. With the sort's factor of 40000 that is reached at about 53687 units.
    if (v >= 2147483647.0f)
        return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}
} // namespace

void ParticleSystemRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kDidDeleteMesh, &MeshDeletedMessage, 0);
    SetBatchRenderRoutine(kRendererParticleSystem, &RenderBatchedRoutine, &AdmitToBatch);
}

ParticleSystemRenderer::ParticleSystemRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererParticleSystem)
{
    // The owner is set once here and stays for the renderer's lifetime; UpdateCachedMeshes only
    // attaches and clears the links.
    for (BackRefNode& link : m_MeshLinks)
        link.owner = this;
    // There is nothing to draw until UpdateSceneMembership finds a particle system on the same
    // GameObject.
    SetHasContent(false);
}

ParticleSystemRenderer::~ParticleSystemRenderer()
{
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        m_MeshIndices[i].clear_dealloc();
        // The link nodes are members of this object, so they must leave the meshes' user lists
        // before their memory goes.
        m_MeshLinks[i].Clear();
    }
}

void ParticleSystemRenderer::Reset()
{
    Renderer::Reset();
    m_RenderMode = kParticleRenderBillboard;
    m_SortMode = kParticleSortNone;
    m_MaxParticleSize = 0.5f;
    m_CameraVelocityScale = 0.0f;
    m_VelocityScale = 0.0f;
    m_LengthScale = 2.0f;
    m_SortingFudge = 0.0f;
    m_NormalDirection = 1.0f;
    m_Mesh = m_Mesh1 = m_Mesh2 = m_Mesh3 = PPtr<Mesh>();
    m_LocalBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
}

void ParticleSystemRenderer::CheckConsistency()
{
    Renderer::CheckConsistency();
    m_MaxParticleSize = m_MaxParticleSize > 0.0f ? m_MaxParticleSize : 0.0f; // NaN becomes 0 too
    m_NormalDirection = ClampStoredFloat(m_NormalDirection, 0.0f, 1.0f);
}

void ParticleSystemRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    UpdateCachedMeshes();
}

// Rebuilds the mesh slots from the four references. Usable meshes are packed to the front, so a
// slot number need not match its reference: with m_Mesh empty and m_Mesh1 set, m_Mesh1 lands in
// slot 0. A mesh that does not have exactly one submesh is passed over.
void ParticleSystemRenderer::UpdateCachedMeshes()
{
    const PPtr<Mesh>* references[kMaxMeshes] = {&m_Mesh, &m_Mesh1, &m_Mesh2, &m_Mesh3};
    int next = 0;
    // All slots are emptied and unlinked before any is filled, so that a node is not still in an
    // old mesh's list when it is added to a new one and slots beyond the last usable mesh stay
    // null.
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        m_CachedMeshes[i] = nullptr;
        m_MeshLinks[i].Clear();
    }
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        Mesh* mesh = references[i]->Get();
        if (mesh == nullptr || mesh->GetSubMeshCount() != 1)
            continue;
        m_CachedMeshes[next] = mesh;
        GrowableArray<uint16_t>& indices = m_MeshIndices[next];
        // Cleared before the topology is looked at: a mesh that is neither a triangle list nor a
        // strip keeps its slot with an empty index list.
        indices.clear();
        const SubMesh& sub = mesh->GetSubMesh(0);
        const std::vector<uint16_t> source = mesh->GetSubMeshIndices(0);
        if (sub.topology == kMeshTopologyTriangles)
            indices.Assign(source.data(), source.data() + source.size());
        else if (sub.topology == kMeshTopologyTriangleStrip)
        {
            std::vector<uint16_t> list;
            ConvertStripToTriangleList(source.data(), uint32_t(source.size()), list);
            indices.Assign(list.data(), list.data() + list.size());
        }
        // A list whose indices name no vertex of the mesh is not drawn.
        const uint32_t vertexCount = mesh->GetVertexCount();
        for (uint16_t index : indices)
            if (index >= vertexCount)
            {
                indices.clear();
                break;
            }
        mesh->GetObjectUsers().AddNode(m_MeshLinks[next]);
        ++next;
    }
}

void ParticleSystemRenderer::OnMeshDeleted()
{
    // The message does not say which mesh: every cached mesh that is gone is forgotten.
    const PPtr<Mesh>* references[kMaxMeshes] = {&m_Mesh, &m_Mesh1, &m_Mesh2, &m_Mesh3};
    for (int i = 0; i < kMaxMeshes; ++i)
    {
        if (m_CachedMeshes[i] == nullptr)
            continue;
        bool alive = false;
        // The cached pointer is only compared here, not followed, because the mesh behind it may
        // already be gone. The references are resolved anew for the comparison.
        for (const PPtr<Mesh>* reference : references)
            alive = alive || reference->Get() == m_CachedMeshes[i];
        if (!alive || !m_MeshLinks[i].IsAttached())
        {
            // The slot becomes a hole and later slots do not move up, so readers of the cache have
            // to test each slot for null until UpdateCachedMeshes packs them again.
            m_CachedMeshes[i] = nullptr;
            m_MeshLinks[i].Clear();
        }
    }
}

void ParticleSystemRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    if (ParticleSystem* system = SystemOf(*this))
        system->RendererBecameVisible();
}

void ParticleSystemRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (ParticleSystem* system = SystemOf(*this))
        system->RendererBecameInvisible();
}

void ParticleSystemRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform* transform = GetTransform();
    // These values stand when there is no transform: an identity matrix, and the local box used as
    // the world box.
    info.invScale = 1.0f;
    info.transformType = 0;
    info.worldMatrix.SetIdentity();
    info.localAABB = m_LocalBounds;
    info.worldAABB = m_LocalBounds;
    if (transform == nullptr)
        return;
    info.transformType = uint32_t(transform->ComputeLocalToWorld(info.worldMatrix));
    RotateAndTranslateAABB(m_LocalBounds, transform->GetPosition(), transform->GetRotation(), info.worldAABB);
}

void ParticleSystemRenderer::UpdateSceneMembership()
{
    if (SystemOf(*this) != nullptr)
    {
        SetHasContent(true);
        BoundsChanged();
    }
    else
        SetInUpdateList(false);
    Renderer::UpdateSceneMembership();
}

void ParticleSystemRenderer::SetLocalAABB(const AABB& box)
{
    m_LocalBounds = box;
    BoundsChanged();
    SetInUpdateList(true);
}

void ParticleSystemRenderer::CombineBounds(const ParticleSystem& system, MinMaxAABB& box, bool root)
{
    const ParticleSystemRuntimeState& state = system.GetState();
    AABB own(MinMaxAABB(state.boundsMin, state.boundsMax));
    // Bounds of a system that does not move with its transform are not in that transform's frame
    // yet, so position and rotation are taken out of them. Scale is left alone, as in
    // UpdateTransformInfo.
    if (!system.GetSettings().moveWithTransform)
    {
        auto* gameObject = const_cast<GameObject*>(system.GetGameObjectPtr());
        const Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
        if (transform != nullptr)
        {
            AABB local;
            InverseRotateAndTranslateAABB(own, transform->GetPosition(), transform->GetRotation(), local);
            own = local;
        }
    }
    if (root)
    {
        // The root call overwrites box, so the caller need not initialise it; the calls for
        // descendants only grow it.
        box.m_Min = own.GetMin();
        box.m_Max = own.GetMax();
    }
    else
    {
        box.Encapsulate(own.GetMin());
        box.Encapsulate(own.GetMax());
    }
    ForEachRendererlessChild(system, [&](const ParticleSystem& child) { CombineBounds(child, box, false); });
}

uint64_t ParticleSystemRenderer::CountRenderedParticles(const ParticleSystem& system)
{
    // The systems visited here must stay the same as those GatherRenderedParticles visits, because
    // this total sizes the gathered block and the vertex chunk.
    uint64_t total = system.GetParticles().GetCount();
    ForEachRendererlessChild(system, [&](const ParticleSystem& child) { total += CountRenderedParticles(child); });
    return total;
}

void ParticleSystemRenderer::EnsureRotationAxisArraysRecursive(ParticleSystem& system)
{
    system.EnsureRotationAxisArrays();
    ForEachRendererlessChild(system, [](ParticleSystem& child) { EnsureRotationAxisArraysRecursive(child); });
}

void ParticleSystemRenderer::Render(int, const VertexChannelBindings& channels)
{
    // The jobs may still be changing particles, so they are waited for before anything is counted;
    // the count and the later copy then see the same state.
    ParticleSystem::SyncJobs();
    ParticleSystem* system = SystemOf(*this);
    if (system == nullptr || GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    const uint64_t total = CountRenderedParticles(*system);
    if (total == 0)
        return;
    RenderSystem(*system, channels, nullptr, total);
}

// Appends one system's particles to the gathered buffer at written, then does the same for its
// renderer-less descendants. Afterwards all of them are in world space, which lets one sort and
// one draw cover the whole tree.
void ParticleSystemRenderer::GatherRenderedParticles(ParticleSystem& system, ParticleBuffer& into,
                                                     ParticleRenderData& data, uint64_t& written, uint64_t total,
                                                     bool copyAxes)
{
    const ParticleBuffer& source = system.GetParticles();
    const uint64_t n = source.GetCount();
    const uint64_t start = written;
    // The block holds the particles counted before the gathering; a system that would overrun it is left out.
    if (n > 0 && n <= total - written)
    {
        into.SetCount(start + n);
        into.CopyParticlesFrom(source, start, copyAxes, false);
        if (system.GetSettings().moveWithTransform)
        {
            // Positions go through as points and take the translation; velocities and axes go
            // through as vectors and are only rotated. A system that does not move with its
            // transform is copied unchanged.
            const Matrix4x4f m = system.GetGameObjectPtr()->GetTransform().GetPositionRotationMatrix();
            for (uint64_t i = start; i < start + n; ++i)
            {
                into.position[i] = m.MultiplyPoint3(into.position[i]);
                into.velocity[i] = m.MultiplyVector3(into.velocity[i]);
                into.animatedVelocity[i] = m.MultiplyVector3(into.animatedVelocity[i]);
                if (copyAxes && into.HasRotationAxis())
                    into.rotationAxis[i] = m.MultiplyVector3(into.rotationAxis[i]);
            }
        }
        // Colours and sizes are evaluated while the source system is at hand, since each system
        // has its own settings and the gathered buffer does not record where a particle came from.
        system.EvaluateRenderData(into, data, start, start + n, total);
        written += n;
    }
    ForEachRendererlessChild(system,
                             [&](ParticleSystem& child)
                             {
                                 if (written < total)
                                     GatherRenderedParticles(child, into, data, written, total, copyAxes);
                             });
}

void ParticleSystemRenderer::RenderSystem(ParticleSystem& system, const VertexChannelBindings& channels,
                                          ParticleQuadVertex* target, uint64_t total)
{
    GfxDevice& device = GetGfxDevice();
    const Matrix4x4f view(device.GetViewMatrix());
    ParticleBuffer& own = system.GetParticles();
    // A larger total means that some descendant has particles. Children that are all empty leave
    // the totals equal, and the system's own buffer is drawn without a copy.
    const bool combined = total > own.GetCount();
    const bool meshMode = m_RenderMode == kParticleRenderMesh;
    if (meshMode)
        EnsureRotationAxisArraysRecursive(system);
    // Gathered particles are already in world space and keep the identity; only a system drawn
    // from its own buffer in local space needs its transform here.
    Matrix4x4f model = IdentityMatrix4x4f();
    if (!combined && system.GetSettings().moveWithTransform)
        model = system.GetGameObjectPtr()->GetTransform().GetPositionRotationMatrix();
    const uint64_t n = total;
    std::vector<ColorRGBA32> colors(n);
    std::vector<float> sizes(n);
    ParticleRenderData data;
    data.colors = colors.data();
    data.sizes = sizes.data();
    if (combined)
    {
        std::vector<uint8_t> block(size_t(n) * ParticleBuffer::kMaxBytesPerParticle + 16);
        // Rounds the address up to a multiple of 16, for example 0x1008 to 0x1010. That skips at
        // most 15 bytes, which the 16 extra bytes of the block cover.
        void* aligned = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(block.data()) + 15) & ~uintptr_t(15));
        ParticleBuffer gathered;
        // The optional arrays are chosen before the buffer is attached to the block, so that its
        // layout includes them.
        if (meshMode)
            gathered.EnsureRotationAxis();
        if (own.HasAngularVelocity())
            gathered.EnsureAngularVelocity();
        gathered.AttachToBlock(aligned, n);
        uint64_t written = 0;
        GatherRenderedParticles(system, gathered, data, written, n, meshMode);
        gathered.SetCount(written);
        // The render data already exists at this point, so it is passed along and swapped with the
        // particles; otherwise colours and sizes would end up on other particles.
        if (m_SortMode != kParticleSortNone)
            SortParticles(gathered, &data, view, m_SortMode);
        DrawGeometry(view, model, gathered, data, system, channels, target);
        return;
    }
    if (system.uvModule.enabled)
        data.EnsureFrames(n);
    if (m_SortMode != kParticleSortNone)
    {
        Matrix4x4f modelView;
        MultiplyAffineMatrices(view, model, modelView);
        // This reorders the system's own particles in place. No render data is passed because it
        // is evaluated only afterwards, in the new order.
        SortParticles(own, nullptr, modelView, m_SortMode);
    }
    system.EvaluateRenderData(own, data, 0, n, n);
    DrawGeometry(view, model, own, data, system, channels, target);
}

void ParticleSystemRenderer::SortParticles(ParticleBuffer& buffer, ParticleRenderData* data, const Matrix4x4f& matrix,
                                           int mode)
{
    // Any mode outside the three sorting ones leaves the particles in their present order.
    if (mode < kParticleSortByDistance || mode > kParticleSortOldestFirst)
        return;
    const uint64_t n = buffer.GetCount();
    struct Entry
    {
        int32_t key;
        uint32_t index;
    };
    std::vector<Entry> entries(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n; ++i)
    {
        float v;
        if (mode == kParticleSortByDistance)
        {
            const Vector3f& p = buffer.position[i];
            // Only the rotated z is computed; the matrix's translation adds the same amount to
            // every particle and cannot change the order. Keys rise, so z of -10 (key -400000)
            // comes before z of -2 (key -80000), which is back to front in a view that looks down
            // negative z.
            v = (matrix.Get(2, 0) * p.x + matrix.Get(2, 1) * p.y + matrix.Get(2, 2) * p.z) * 40000.0f;
        }
        else
        {
            const float age = buffer.startLifetime[i] - buffer.lifetime[i];
            // The sign turns the one ascending sort around. Ages 1 and 3 give keys 40000 and
            // 120000 for youngest first, and -40000 and -120000 for oldest first, where age 3 then
            // leads.
            v = age * (mode == kParticleSortYoungestFirst ? 40000.0f : -40000.0f);
        }
        entries[size_t(i)] = Entry{SaturatingKey(v), uint32_t(i)};
    }
    // The order of equal keys is unspecified, as std::sort is not stable.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
    // Destination of each particle; then the permutation applied in place by swapping cycles.
    std::vector<uint32_t> destination(static_cast<size_t>(n));
    for (uint64_t k = 0; k < n; ++k)
        destination[entries[size_t(k)].index] = uint32_t(k);
    // Each swap puts one particle in its final place, so the loop ends after fewer than n swaps.
    // With destinations {2, 0, 1}, swapping 0 and 2 leaves {1, 0, 2}, and swapping 0 and 1 leaves
    // {0, 1, 2}.
    for (uint64_t i = 0; i < n; ++i)
        while (destination[size_t(i)] != i)
        {
            const uint32_t j = destination[size_t(i)];
            buffer.SwapParticles(i, j);
            if (data != nullptr)
                data->Swap(i, j);
            std::swap(destination[size_t(i)], destination[j]);
        }
}

// Packs consecutive entries into groups of at most kMaxParticlesPerChunk particles and issues one
// draw per group. Counts of 3000, 2000 and 1000 give a group of 5000 and one of 1000, because 6000
// would exceed 5333.
void ParticleSystemRenderer::RenderBatched(const BatchInstance* instances, size_t count,
                                           const VertexChannelBindings& channels)
{
    ParticleSystem::SyncJobs();
    if (GetRenderManager().GetCurrentCamera() == nullptr)
        return;
    auto rendererAt = [&](size_t i) { return static_cast<ParticleSystemRenderer*>(instances[i].renderer); };
    auto countAt = [&](size_t i) -> uint64_t
    {
        const ParticleSystem* system = SystemOf(*rendererAt(i));
        return system != nullptr ? CountRenderedParticles(*system) : 0;
    };
    // Draws entries [begin, end) holding p particles in one chunk.
    auto drawGroup = [&](size_t begin, size_t end, uint64_t p)
    {
        if (p == 0)
            return;
        GfxDevice& device = GetGfxDevice();
        ParticleSystemRenderer* first = rendererAt(begin);
        // The first entry's properties apply to the whole group, since the group is a single draw.
        if (first->GetCustomProperties() != nullptr)
            ApplyCustomPropertiesToDevice(*first->GetCustomProperties(), device);
        // A system too large for a chunk is always a group of its own. The null target tells
        // RenderSystem that there is no open chunk to write into.
        if (end - begin == 1 && p > kMaxParticlesPerChunk)
        {
            first->RenderSystem(*SystemOf(*first), channels, nullptr, p);
            return;
        }
        const Matrix4x4f view(device.GetViewMatrix());
        DynamicVBO& vbo = device.GetDynamicVBO();
        void* vertices = nullptr;
        if (!vbo.AcquireChunk(kQuadChannels, uint32_t(4 * p), 0, kPrimitiveQuads, &vertices, nullptr) ||
            vertices == nullptr)
            return;
        uint64_t offset = 0;
        for (size_t i = begin; i < end; ++i)
        {
            ParticleSystemRenderer* renderer = rendererAt(i);
            ParticleSystem* system = SystemOf(*renderer);
            const uint64_t c = system != nullptr ? CountRenderedParticles(*system) : 0;
            if (c == 0)
                continue;
            // Every particle takes four vertices, so after an entry of 3000 particles the next one
            // writes from vertex 12000.
            renderer->RenderSystem(*system, channels, static_cast<ParticleQuadVertex*>(vertices) + 4 * offset, c);
            offset += c;
        }
        vbo.ReleaseChunk(uint32_t(4 * p), 0);
        // The vertices are already in view space, so the device must not apply the view again. The
        // change has to wait until the loop is done, because RenderSystem reads the view matrix
        // from the device; the saved matrix is restored after the draw.
        device.SetViewMatrix(IdentityMatrix4x4f().GetPtr());
        vbo.DrawChunk(channels);
        if (end - begin >= 2)
            device.AddBatchingStats(int32_t(2 * p), int32_t(4 * p), int32_t(end - begin));
        device.SetViewMatrix(view.GetPtr());
    };
    size_t groupStart = 0;
    uint64_t sum = 0;
    size_t i = 0;
    while (i < count)
    {
        if (SystemOf(*rendererAt(i)) == nullptr)
        {
            ++i;
            continue;
        }
        const uint64_t c = countAt(i);
        if (sum + c <= kMaxParticlesPerChunk)
        {
            sum += c;
            ++i;
            continue;
        }
        // The entry that did not fit is not consumed: the group before it is drawn, and the next
        // pass looks at the same entry with an empty sum.
        if (sum > 0)
        {
            drawGroup(groupStart, i, sum);
            groupStart = i;
            sum = 0;
            continue;
        }
        // With an empty sum, an entry that still does not fit is larger than a whole chunk by
        // itself.
        drawGroup(i, i + 1, c);
        groupStart = ++i;
    }
    // Draws what the loop left over; a sum of zero, as with no entries at all, returns at once.
    drawGroup(groupStart, count, sum);
}
