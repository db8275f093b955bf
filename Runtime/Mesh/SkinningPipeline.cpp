// The skinning pipeline of skinned mesh renderers: bone matrices, the skin buffer, record preparation, the
// choice between the device's CPU jobs and GPU skinning, the per-frame step over the visible skin list and
// the immediate skinning of a renderer drawn before the step saw it.
//
// Rules kept: a renderer without `m_Bones` takes its matrices from the animator's skeleton: `BindToAnimator` maps
// the mesh's bone name hashes to skeleton nodes and watches the animator, which drops the map when it releases its
// bindings or is destroyed; the renderer withdraws its watch when destroyed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/InstanceIDMap.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Interfaces/IAnimation.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/MatrixKernels.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// FindAnimator matches this class ID exactly, so a component of a derived class would be passed
// over.
constexpr int kAnimatorClassID = 95;
// PrepareSkinningRecord reports a stream 0 that holds channels beyond these three.
constexpr uint32_t kSkinnableStreamChannels =
    kVertexChannelMaskVertex | kVertexChannelMaskNormal | kVertexChannelMaskTangent;

// The Animator on the game object or its nearest parent that has one.
Object* FindAnimator(GameObject* gameObject)
{
    Transform* transform = nullptr;
    // Each turn tests one game object and then moves to its Transform's parent, so the nearest
    // animator wins. The walk ends with null at a root, or at an object without a Transform.
    while (gameObject != nullptr)
    {
        if (Component* animator = gameObject->QueryComponentExactClassID(kAnimatorClassID))
            return animator;
        transform = static_cast<Transform*>(gameObject->QueryComponentExactClassID(Transform::kClassID));
        transform = transform != nullptr ? transform->GetParent() : nullptr;
        gameObject = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    }
    return nullptr;
}
} // namespace

// ---- Animator binding ----

namespace
{
// The animation module takes the animator by its class, which this module cannot see; the animator is
// an Object through single inheritance, so the address is the same.
Animator& AsAnimator(Object& animator) { return reinterpret_cast<Animator&>(animator); }

// Event kind compared in OnAnimatorEvent; it has to equal the number the animation module sends
// when it drops its bindings.
constexpr int kAnimatorReleasedBindings = 3;
} // namespace

// userData is the `this` that BindToAnimator registered. Other event kinds are ignored. After a
// release the index map is empty, which makes the next GetBoneWorldMatrices call bind again.
void SkinnedMeshRenderer::OnAnimatorEvent(void* userData, Object*, int eventKind)
{
    if (eventKind == kAnimatorReleasedBindings || eventKind == kObjectEventWillDestroy)
        static_cast<SkinnedMeshRenderer*>(userData)->ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::ReleaseAnimatorBinding()
{
    // The cached animator doubles as the sign that a callback is registered, so a second release
    // does nothing.
    if (m_CachedAnimator == nullptr)
        return;
    // Function and userData must be the same pair that BindToAnimator added. This has to run while
    // the pointer is still set, as it is the only record of whom to unsubscribe from.
    m_CachedAnimator->RemoveEventCallback(&OnAnimatorEvent, this);
    m_SkeletonIndices.clear();
    m_CachedAnimator = nullptr;
}

// Builds the map from bone index to skeleton index out of the mesh's bone name hashes. It returns
// true only with a non-empty map, which GetBoneWorldMatrices relies on before it uses
// m_CachedAnimator.
bool SkinnedMeshRenderer::BindToAnimator()
{
    // Dropping the old binding first keeps at most one callback registered, even when a failed
    // binding is tried again.
    ReleaseAnimatorBinding();
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return false;
    const std::vector<uint32_t>& hashes = mesh->GetBoneNameHashes();
    // Hash i names the bone of bind pose i, so the two lists must have equal length; 20 bind poses
    // with 19 hashes would leave a matrix without a bone.
    if (hashes.size() != mesh->GetBindposes().size())
    {
        ErrorString("Bones do not match bindpose.", mesh->GetInstanceID());
        return false;
    }
    Object* animator = FindAnimator(GetGameObjectPtr());
    if (animator == nullptr || GetIAnimation() == nullptr)
        return false;
    m_CachedAnimator = animator;
    m_SkeletonIndices.resize(hashes.size());
    // When the lookup fails the map is emptied but the animator stays cached and watched. The
    // function then returns false, and the next request for matrices starts the binding afresh.
    if (!GetIAnimation()->PathHashesToSkeletonIndices(AsAnimator(*animator), hashes.data(), int32_t(hashes.size()),
                                                      m_SkeletonIndices.data()))
        m_SkeletonIndices.clear();
    // The animator tells when it drops its bindings (deactivated, rebound) or goes away.
    animator->AddEventCallback(&OnAnimatorEvent, this);
    return !m_SkeletonIndices.empty();
}

// ---- Bone matrices ----

bool SkinnedMeshRenderer::GetBoneWorldMatrices(Matrix4x4f* out, int32_t n)
{
    Mesh* mesh = m_CachedMesh;
    // Only a renderer with no bones of its own takes the skeleton path; a single entry in m_Bones,
    // even one that resolves to nothing, selects the Transform path below.
    if (m_Bones.empty() && mesh != nullptr && !mesh->GetBindposes().empty())
    {
        if (m_SkeletonIndices.empty() && !BindToAnimator())
            return false;
        // A map shorter than n would be read past its end, for instance after the cached mesh
        // changed to one with more bind poses while the old map was still bound.
        if (n <= 0 || size_t(n) > m_SkeletonIndices.size() || GetIAnimation() == nullptr)
            return false;
        return GetIAnimation()->CalculateSkinMatrices(AsAnimator(*m_CachedAnimator), m_SkeletonIndices.data(), n, out);
    }
    // Surplus bones are ignored, but too few fail the whole call: with 20 bind poses, 22 bones
    // pass and 19 do not.
    if (n <= 0 || size_t(n) > m_Bones.size())
        return false;
    // Looking each bone up by its id every frame cost as much as its matrix: the Transforms found stay
    // valid while no object has entered or left the id map (the count read before any lookup, so a
    // lookup that loads an object only makes the next frame look again).
    const uint64_t changes = GetInstanceIDMapChangeCount();
    // The size test also covers a bone list whose length changed without any object entering or
    // leaving the id map. A replacement of equal length is caught per entry by the id comparison
    // in the loop.
    if (changes != m_ResolvedBonesChanges || m_ResolvedBones.size() != m_Bones.size())
    {
        m_ResolvedBones.assign(m_Bones.size(), ResolvedBone{0, nullptr});
        m_ResolvedBonesChanges = changes;
    }
    bool anyBone = false;
    for (int32_t i = 0; i < n; ++i)
    {
        ResolvedBone& resolved = m_ResolvedBones[size_t(i)];
        const PPtr<Transform>& reference = m_Bones[size_t(i)];
        // An entry that found no Transform is looked up again on every call, so a bone that turns
        // up later is picked up without further notice.
        if (resolved.transform == nullptr || resolved.instanceID != reference.GetInstanceID())
            resolved = ResolvedBone{reference.GetInstanceID(), reference.Get()};
        if (Transform* bone = resolved.transform)
        {
            bone->ComputeLocalToWorld(out[i]);
            anyBone = true;
        }
        else
            out[i].SetIdentity();
    }
    // One resolved bone is enough for success, with identity standing in for the rest. If none
    // resolved, the caller gets false and the renderer is not skinned.
    return anyBone;
}

bool SkinnedMeshRenderer::ComputeSkinMatrices(const Matrix4x4f& rootMatrix, Matrix4x4f* out, int32_t n)
{
    // The multiplication below reads n bind poses, so a mesh with fewer is refused before any
    // matrix is computed.
    if (n <= 0 || m_CachedMesh == nullptr || int64_t(m_CachedMesh->GetBindposes().size()) < n)
        return false;
    if (!GetBoneWorldMatrices(out, n))
        return false;
    // Combines the root matrix, each bone's world matrix and its bind pose. `out` is both an input
    // and the result, so the world matrices are gone afterwards.
    MultiplyMatrixArrayWithBase4x4(&rootMatrix, out, m_CachedMesh->GetBindposes().data(), out, size_t(n));
    return true;
}

// ---- The skin buffer ----

bool SkinnedMeshRenderer::EnsureSkinBuffer(bool hasBones, bool applyBlendShapes, bool useGPU, uint32_t flags)
{
    // With neither bones nor blend shapes there is nothing to deform, so the renderer gets no skin
    // buffer and preparation stops.
    if (!hasBones && !applyBlendShapes)
        return false;
    // Without a device only baking can go on, since it needs no buffer.
    if (!IsGfxDevice())
        return (flags & kSkinningNoBufferUpdate) != 0;
    GfxDevice& device = GetGfxDevice();
    Mesh& mesh = *m_CachedMesh;
    const bool mayCreate = (flags & kSkinningNoBufferUpdate) == 0;
    bool justCreated = false;
    // Stream 0 is dynamic because the skinning jobs rewrite it. `justCreated` makes the end of the
    // function fill the new buffer from the mesh.
    const auto createCPUBuffer = [&]() {
        m_SkinBuffer = device.CreateVBO();
        m_SkinBuffer->SetStreamMode(0, kStreamModeDynamic);
        m_SkinBuffer->SetDynamicIndices(false);
        m_SkinBufferIsGPU = false;
        justCreated = true;
    };
    if (applyBlendShapes)
    {
        if (m_SkinBuffer == nullptr && mayCreate)
            createCPUBuffer();
    }
    else
    {
        // A buffer made for one kind of skinning is not reused for the other. Clearing the GPU
        // info's destination also makes PrepareSkinningPass upload the source data again and point
        // the info at the new buffer.
        if (m_SkinBuffer != nullptr && m_SkinBufferIsGPU != useGPU)
        {
            device.DeleteVBO(m_SkinBuffer);
            m_SkinBuffer = nullptr;
            if (m_GPUSkinningInfo != nullptr)
                m_GPUSkinningInfo->SetDestination(nullptr);
        }
        if (m_SkinBuffer == nullptr && mayCreate)
        {
            if (useGPU)
            {
                m_SkinBuffer = device.CreateVBO();
                m_SkinBuffer->MarkAsSkinningTarget();
                m_SkinBufferIsGPU = true;
                // m_SourceDirty is left as it is here: PrepareSkinningPass still has to read it to
                // refresh the GPU source data, and clears it afterwards.
                mesh.CopyToVBO(m_MeshFlags, *m_SkinBuffer);
                return true;
            }
            createCPUBuffer();
        }
    }
    // A missing buffer is acceptable only when the caller asked for no buffer update.
    if (m_SkinBuffer == nullptr)
        return !mayCreate;
    if (useGPU && m_SkinBufferIsGPU)
    {
        // The buffer copy is refreshed, but the dirty flag stays set for PrepareSkinningPass,
        // which would otherwise keep skinning from the old source vertices.
        if (m_SourceDirty && mayCreate)
            mesh.CopyToVBO(m_MeshFlags, *m_SkinBuffer);
        return true;
    }
    // The whole mesh is copied, not just stream 0, because CPU skinning rewrites that stream alone
    // and the draw takes the rest from this copy. A new buffer, a modified mesh or lost contents
    // each call for it.
    if (justCreated || (mayCreate && (m_SourceDirty || m_SkinBuffer->VertexBufferLost())))
    {
        mesh.CopyToVBO(m_MeshFlags, *m_SkinBuffer);
        m_SourceDirty = false;
    }
    return true;
}

// ---- Records ----

bool SkinnedMeshRenderer::PrepareSkinningRecord(uint32_t channelsNeeded, uint32_t flags, SkinningRecord& record)
{
    // Cleared before any check, so it is false after a failed preparation too.
    m_NeedsSkinning = false;
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return false;
    const int32_t n = int32_t(mesh->GetBindposes().size());
    const uint32_t shapeCount = std::min(uint32_t(m_BlendShapeWeights.size()), m_BlendShapeCount);
    int32_t activeCount = 0;
    // Finds the last shape with a weight above the threshold and counts everything up to it.
    // Weights {0, 50, 0, 30, 0} give 4: shapes 0 and 2 are included so that indices still match,
    // and the trailing zero is dropped. Negative weights do not count as active.
    for (uint32_t i = 0; i < shapeCount; ++i)
        if (m_BlendShapeWeights[i] > 0.0001f)
            activeCount = int32_t(i) + 1;

    bool hasBones = false;
    // A mesh with shapes but no bone weights is prepared even when all weights are zero. Once bone
    // weights exist, shapes apply only if one is active, which leaves GPU skinning possible.
    bool applyBlendShapes = m_BlendShapeCount != 0;
    if (n >= 1)
    {
        // With 20 bind poses the highest permitted index is 19; a vertex that refers to bone 20
        // stops the preparation here.
        if (mesh->GetMaxBoneIndex() >= n)
        {
            ErrorString("Bone influences do not match bones.", GetInstanceID());
            return false;
        }
        if (!mesh->GetBoneWeights().empty())
        {
            hasBones = true;
            applyBlendShapes = activeCount > 0;
        }
    }
    // Cloth needs its vertices in CPU memory, and an active blend shape also forces the CPU path.
    // The choice is made before EnsureSkinBuffer, which picks the kind of buffer by it.
    const bool useGPU = m_Cloth == nullptr && m_GPUSkinningInfo != nullptr && (flags & kSkinningAllowGPU) != 0 &&
                        hasBones && !applyBlendShapes && IsGPUSkinningEnabled();
    mesh->AddDefaultColorsIfNeeded(channelsNeeded);
    // Read after the default colors were added, so that the copies into the skin buffer include
    // them.
    m_MeshFlags = mesh->GetAvailableChannels();
    if (!EnsureSkinBuffer(hasBones, applyBlendShapes, useGPU, flags))
        return false;

    // A mesh with bind poses but no bone weights is not skinned by bones: its record only blends (or copies).
    record.boneCount = hasBones ? n : 0;
    record.blendShapeCount = applyBlendShapes ? activeCount : 0;
    record.vertexCount = int32_t(mesh->GetVertexCount());
    record.useGPU = useGPU;
    // The allocation is given nothing but the record, so the counts above have to be set first.
    AllocateSkinningRecordBuffers(record);

    if (hasBones)
    {
        record.bonesPerVertex = GetEffectiveBonesPerVertex();
        record.boneInfluences = mesh->GetBoneInfluences(record.bonesPerVertex);
        // The mesh's cached range covers all four indices of every vertex, so any fewer of them too.
        record.boneIndicesInRange = mesh->GetMinBoneIndex() >= 0 && mesh->GetMaxBoneIndex() < n &&
                                    mesh->GetBoneWeights().size() == size_t(record.vertexCount);
        // Stays identity when there is no root, which leaves the skinned vertices in world space.
        Matrix4x4f rootMatrix;
        rootMatrix.SetIdentity();
        if (Transform* root = GetRootBoneTransform())
        {
            if ((flags & kSkinningClothRootMatrix) != 0)
            {
                const Vector3f position = root->GetPosition();
                // Elements 12 to 14 hold the translation: a root at (2, 0, 5) gives (-2, 0, -5).
                // Rotation is left out, so cloth vertices keep world orientation around the root.
                rootMatrix.m_Data[12] = -position.x;
                rootMatrix.m_Data[13] = -position.y;
                rootMatrix.m_Data[14] = -position.z;
            }
            else
                rootMatrix = root->GetInversePositionRotationMatrix();
        }
        // This is the only failure after the record's buffers were allocated, hence the only exit
        // that has to free them.
        if (!ComputeSkinMatrices(rootMatrix, record.skinMatrices, n))
        {
            FreeSkinningRecordBuffers(record);
            return false;
        }
    }
    if (record.blendShapeCount > 0)
    {
        // The count never exceeds the weight list, because it was found by scanning no further
        // than that list's size. The copy lets the job run on its own weights while the renderer's
        // may change.
        std::memcpy(record.blendWeights, m_BlendShapeWeights.data(), size_t(record.blendShapeCount) * sizeof(float));
        record.blendShapeData = &mesh->GetBlendShapeData();
    }

    const VertexData& vertices = mesh->GetVertexData();
    const StreamInfo& stream = vertices.GetStreams()[0];
    record.inVertices = vertices.GetData() + stream.offset;
    // Input and output share one layout, so the channel offsets taken below from the mesh hold for
    // the skinned vertices as well.
    record.inStride = record.outStride = stream.stride;
    if ((stream.channelMask & ~kSkinnableStreamChannels) != 0)
    {
        char text[112];
        std::snprintf(text, sizeof(text),
                      "Skinned mesh stream should contain only positions, normals and tangents. channelMask was %x",
                      stream.channelMask);
        // The mismatch is only reported; preparation carries on with the stream as it is.
        ErrorString(text, GetInstanceID());
    }
    if (!useGPU)
    {
        // Only channels that live in stream 0 are skinned there.
        const ChannelInfo& normal = vertices.GetChannels()[kShaderChannelNormal];
        const ChannelInfo& tangent = vertices.GetChannels()[kShaderChannelTangent];
        record.skinNormals = normal.IsValid() && normal.stream == 0;
        record.normalOffset = normal.offset;
        record.skinTangents = tangent.IsValid() && tangent.stream == 0;
        record.tangentOffset = tangent.offset;
        if ((flags & kSkinningIntoClothOutput) != 0)
        {
            // Only the cloth pass sets an output address in the record. Otherwise DispatchSkinning
            // names the skin buffer as the target. The vector must not be resized again until the
            // jobs have finished writing.
            m_ClothOutput.resize(size_t(record.outStride) * size_t(record.vertexCount));
            record.outVertices = m_ClothOutput.data();
        }
    }
    return true;
}

bool SkinnedMeshRenderer::PrepareSkinningPass(uint32_t channelsNeeded, uint32_t flags, SkinningRecord& record)
{
    if (!PrepareSkinningRecord(channelsNeeded, flags, record))
        return false;
    if (!record.useGPU)
        return true;
    GPUSkinningInfo* info = m_GPUSkinningInfo;
    // A null destination means the info was never set up or its buffer was deleted; a dirty source
    // means the mesh changed. In other frames only the bone matrices are sent, by
    // DispatchSkinning.
    if (info->GetDestination() == nullptr || m_SourceDirty)
    {
        Mesh& mesh = *m_CachedMesh;
        VertexBufferData description;
        mesh.GetVertexBufferData(description, m_MeshFlags);
        info->SetVertexCount(description.vertexCount);
        info->SetChannelMask(description.streams[0].channelMask);
        info->SetStride(description.streams[0].stride);
        info->SetDestination(m_SkinBuffer);
        info->SetBonesPerVertex(record.bonesPerVertex);
        // The dirty flag is passed along as an argument, so it can be cleared only after this
        // call.
        GetGfxDevice().UpdateSkinSourceData(info, description.buffer + description.streams[0].offset,
                                            static_cast<const BoneInfluence*>(mesh.GetBoneInfluences(record.bonesPerVertex)),
                                            m_SourceDirty);
        m_SourceDirty = false;
    }
    record.gpuInfo = info;
    return true;
}

// Must run between the device's BeginSkinning and EndSkinning, once per prepared record. It
// consumes the record's buffers on both paths.
void SkinnedMeshRenderer::DispatchSkinning(SkinningRecord& record, bool lastGPU, uint32_t fence, uint32_t flags)
{
    GfxDevice& device = GetGfxDevice();
    if (record.useGPU)
    {
        GPUSkinningInfo* info = static_cast<GPUSkinningInfo*>(record.gpuInfo);
        // The matrices are read from the record's buffers, so the upload has to come before they
        // are freed.
        device.UpdateSkinBonePoses(info, record.boneCount, record.skinMatrices->GetPtr());
        FreeSkinningRecordBuffers(record);
        device.SkinOnGPU(info, lastGPU);
        GfxDeviceFrameCounters& counters = device.GetFrameStats().GetCounters();
        counters.drawCalls += 1;
        counters.triangles += record.vertexCount;
        counters.vertices += record.vertexCount;
        counters.setPassCalls += record.vertexCount;
        return;
    }
    // Marks the mesh with the fence that the caller inserts after EndSkinning, since the job reads
    // the mesh's vertices until then.
    m_CachedMesh->SetCurrentCPUFence(fence);
    // The job takes what it needs from the record before the pointers below are nulled. Strides
    // and offsets stay in the record, where SetUpClothBuffers reads them later.
    const CpuSkinningJob job = MakeCpuSkinningJob(record);
    // The device owns the block from here: it frees it after the job, or at once when it cannot map.
    record.bufferBlock = nullptr;
    record.skinMatrices = nullptr;
    record.blendWeights = nullptr;
    // With a null target the job writes to the record's own output address, the cloth output.
    device.SkinMesh(job, (flags & kSkinningIntoClothOutput) != 0 ? nullptr : m_SkinBuffer);
}

bool SkinnedMeshRenderer::SkinNow(uint32_t channelsNeeded)
{
    if (!IsGfxDevice())
        return false;
    GfxDevice& device = GetGfxDevice();
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginSkinning(1);
    SkinningRecord record;
    ClearSkinningRecord(record);
    // Flags of 0 leave out kSkinningAllowGPU, so the record is a CPU one. For a renderer without
    // active blend shapes that also replaces a GPU skin buffer with a CPU one.
    const bool prepared = PrepareSkinningPass(channelsNeeded, 0, record);
    if (prepared)
        DispatchSkinning(record, false, fence, 0);
    // Closes the bracket even when nothing was prepared, so BeginSkinning is always matched.
    device.EndSkinning();
    device.InsertCPUFence();
    return prepared;
}

// ---- The per-frame step ----

namespace
{
// The per-frame step's lists: the visible renderers, those prepared and their records.
struct SkinPassLists
{
    std::vector<SkinnedMeshRenderer*> visible;
    std::vector<SkinnedMeshRenderer*> prepared;
    std::vector<SkinningRecord> records;
    bool inUse = false;

    // Marks the lists as taken for its lifetime and empties them on every way out. Clearing keeps
    // the vectors' capacity for the next frame, but frees no record buffers: those must have been
    // dispatched by then.
    struct Use
    {
        explicit Use(SkinPassLists& lists) : m_Lists(lists) { m_Lists.inUse = true; }
        ~Use()
        {
            m_Lists.visible.clear();
            m_Lists.prepared.clear();
            m_Lists.records.clear();
            m_Lists.inUse = false;
        }
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;
        SkinPassLists& m_Lists;
    };
};
} // namespace

void SkinVisibleRenderers(int pass, std::vector<SkinnedMeshRenderer*>* outList)
{
    if (!IsGfxDevice())
        return;
    // Pass 1 allows the GPU and writes to skin buffers; the cloth pass stays on the CPU and works
    // relative to the root's position.
    const uint32_t flags = pass == 1 ? uint32_t(kSkinningAllowGPU) : uint32_t(kSkinningIntoClothOutput | kSkinningClothRootMatrix);
    // The lists keep their storage from frame to frame (a step that runs inside another, which nothing
    // does today, takes lists of its own).
    thread_local SkinPassLists sharedLists;
    SkinPassLists ownLists;
    SkinPassLists& lists = sharedLists.inUse ? ownLists : sharedLists;
    const SkinPassLists::Use use(lists);
    std::vector<SkinnedMeshRenderer*>& visible = lists.visible;
    std::vector<SkinnedMeshRenderer*>& prepared = lists.prepared;
    std::vector<SkinningRecord>& records = lists.records;
    SkinnedMeshRenderer::GetVisibleSkinList(visible);
    prepared.reserve(visible.size());
    records.reserve(visible.size());
    int lastGPU = -1;
    for (SkinnedMeshRenderer* renderer : visible)
    {
        const bool hasActiveCloth = renderer->HasCloth();
        // Skips the other pass's renderers: in pass 1 those with a cloth (true == true), in pass 0
        // those without (false == false).
        if ((pass == 1) == hasActiveCloth)
            continue;
        SkinningRecord record;
        ClearSkinningRecord(record);
        // No draw has asked for channels yet, so the mask stored by the previous preparation is
        // passed; it is 0 the first time.
        if (!renderer->PrepareSkinningPass(renderer->GetMeshFlags(), flags, record))
            continue;
        // Taken before the push, so it is the index this record is about to get. For GPU, CPU, GPU
        // it ends at 2; without a GPU record it stays -1 and matches none.
        if (record.useGPU)
            lastGPU = int(records.size());
        prepared.push_back(renderer);
        records.push_back(record);
    }
    // All records are prepared before the first dispatch because BeginSkinning wants their number.
    // `prepared[i]` belongs to `records[i]`, as both grow together.
    if (!records.empty())
    {
        GfxDevice& device = GetGfxDevice();
        const uint32_t fence = device.GetNextCPUFence();
        device.BeginSkinning(int32_t(records.size()));
        for (size_t i = 0; i < records.size(); ++i)
            prepared[i]->DispatchSkinning(records[i], int(i) == lastGPU, fence, flags);
        device.EndSkinning();
        device.InsertCPUFence();
        // The cloth pass's jobs have written the cloth outputs: the cloths take them as their anchors.
        if (pass == 0)
            for (size_t i = 0; i < records.size(); ++i)
                prepared[i]->SetUpClothBuffers(records[i]);
    }
    // Copied before `use` empties the lists. The caller's list is overwritten even when nothing
    // was prepared, but is left untouched by the early return without a device.
    if (outList != nullptr)
        *outList = prepared;
}

// ---- The cloth hand-off ----

void SkinnedMeshRenderer::SetUpClothBuffers(const SkinningRecord& record)
{
    IPhysics* physics = GetIPhysics();
    Mesh* mesh = m_CachedMesh;
    // Positions are three floats, so a stride under 12 bytes cannot hold them. The output must
    // also cover every vertex: 100 vertices with a stride of 40 need 4000 bytes.
    if (physics == nullptr || m_Cloth == nullptr || mesh == nullptr || record.useGPU || record.outStride < 12 ||
        m_ClothOutput.size() < size_t(record.outStride) * size_t(record.vertexCount))
        return;
    const ChannelInfo& position = mesh->GetVertexData().GetChannels()[kShaderChannelVertex];
    if (!position.IsValid() || position.stream != 0)
        return;
    uint8_t* base = m_ClothOutput.data();
    // The addresses point into interleaved vertices and share one stride; null marks a channel
    // that was not skinned. They are valid only while m_ClothOutput keeps its storage.
    physics->SetUpSkinnedClothBuffers(m_Cloth, base + position.offset,
                                      record.skinNormals ? base + record.normalOffset : nullptr,
                                      record.skinTangents ? base + record.tangentOffset : nullptr,
                                      uint32_t(record.outStride));
}

void CopyClothVerticesToBuffers(const std::vector<SkinnedMeshRenderer*>& renderers)
{
    for (SkinnedMeshRenderer* renderer : renderers)
    {
        const std::vector<uint8_t>& output = renderer->GetClothOutput();
        VBO* buffer = renderer->GetSkinBuffer();
        if (output.empty() || buffer == nullptr)
            continue;
        MappedVertexStream mapped;
        if (!buffer->MapVertexStream(mapped, 0))
            continue;
        // The smaller size wins, so neither side is overrun if the mesh's layout or vertex count
        // differs between the cloth output and the buffer.
        if (mapped.buffer != nullptr)
            std::memcpy(mapped.buffer, output.data(),
                        std::min(output.size(), size_t(mapped.stride) * size_t(mapped.vertexCount)));
        // Runs after every successful map, even when it gave no address to write to.
        buffer->UnmapVertexStream(0);
    }
}
