// SkinnedMeshRenderer: following the mesh, the visible skin list, bounds from the bones or the stored box,
// blend-shape weights, drawing from the skin buffer and baking.
//
// Rules kept: a mesh with bind poses but no bone weights is prepared with no bones, so its job blends or copies the
// vertices; an `m_Quality` other than 1, 2 or 4 skins nothing. The local box of a blend-shape-only renderer under a
// scaled root is `m_AABB` itself. Baking into the renderer's own source mesh does nothing.
#include "Runtime/Mesh/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/MessageHandler.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshSkinning.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

// Draws a mesh deformed by bones or blend shapes from a skin buffer that is refilled on demand.
// Visibility messages and the membership update link or unlink the renderer in one shared
// intrusive list, which GetVisibleSkinList copies out. UpdateTransformInfo turns the root bone's
// placement, the bone matrices and the stored box into a draw matrix and bounds, while Render
// skins first if the buffer is absent, lost or out of date. These paths work on m_CachedMesh, so a
// changed mesh reference takes effect only through UpdateCachedMesh. The list and the two settings
// are static state without locks.
VORNA_REGISTER_CLASS(SkinnedMeshRenderer, Renderer, kConcrete, .init = &SkinnedMeshRenderer::InitializeClass,
                     .cleanup = &SkinnedMeshRenderer::CleanupClass)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(SkinnedMeshRenderer)

namespace
{
bool gGPUSkinning = false;
// May stay null; GetQualityBlendWeights then answers 4.
int32_t (*gBlendWeightsSource)() = nullptr;

SkinnedMeshRenderer* AsSkinned(void* receiver)
{
    // The void pointer is turned back into Object* before the downcast. Renderer has two base
    // classes, so a direct cast from void* would skip whatever pointer adjustment the class layout
    // needs.
    return static_cast<SkinnedMeshRenderer*>(static_cast<Object*>(receiver));
}
void SkinBecameVisibleMessage(void* receiver, int, MessageData&) { AsSkinned(receiver)->OnBecameVisibleHandler(); }
void SkinBecameInvisibleMessage(void* receiver, int, MessageData&) { AsSkinned(receiver)->OnBecameInvisibleHandler(); }
void SkinMeshDeleteMessage(void* receiver, int, MessageData&) { AsSkinned(receiver)->OnMeshDeleted(); }
void SkinMeshModifiedMessage(void* receiver, int, MessageData&) { AsSkinned(receiver)->OnMeshModified(); }

bool IsEmptyBoneBox(const MinMaxAABB& box)
{
    const float inf = std::numeric_limits<float>::infinity();
    const Vector3f& lo = box.m_Min;
    const Vector3f& hi = box.m_Max;
    // One fully inverted corner is enough to call the box empty: a minimum at +infinity or a
    // maximum at -infinity on all three axes. A box that is infinite on only some axes still
    // counts as filled.
    return (lo.x == inf && lo.y == inf && lo.z == inf) || (hi.x == -inf && hi.y == -inf && hi.z == -inf);
}

AABB BoneBoxToAABB(const MinMaxAABB& box) { return AABB(box.GetCenter(), box.GetExtent()); }

// Bone-matrix scratch of n matrices: on the stack up to 31 bones, else on the heap.
class BoneMatrixScratch
{
public:
    explicit BoneMatrixScratch(int32_t n)
    {
        if (n > kStackBones)
            m_Heap.resize(size_t(n));
    }
    // The pointer is into this object's own storage, so it must not outlive the scratch. The heap
    // vector is non-empty only when the constructor sized it, which makes emptiness the test for
    // the stack case.
    Matrix4x4f* Get() { return m_Heap.empty() ? m_Stack : m_Heap.data(); }

private:
    static constexpr int32_t kStackBones = 31;
    alignas(16) Matrix4x4f m_Stack[kStackBones];
    std::vector<Matrix4x4f> m_Heap;
};
} // namespace

// ---- Class set-up and settings ----

void SkinnedMeshRenderer::InitializeClass()
{
    RegisterMessageHandler(kClassID, kBecameVisible, &SkinBecameVisibleMessage, 0);
    RegisterMessageHandler(kClassID, kBecameInvisible, &SkinBecameInvisibleMessage, 0);
    RegisterMessageHandler(kClassID, kDidDeleteMesh, &SkinMeshDeleteMessage, 0);
    RegisterMessageHandler(kClassID, kDidModifyMesh, &SkinMeshModifiedMessage, 0);
}

void SkinnedMeshRenderer::CleanupClass() {}

void SkinnedMeshRenderer::SetGPUSkinningEnabled(bool enabled) { gGPUSkinning = enabled; }
bool SkinnedMeshRenderer::IsGPUSkinningEnabled() { return gGPUSkinning; }
void SkinnedMeshRenderer::SetQualityBlendWeightsSource(int32_t (*source)()) { gBlendWeightsSource = source; }
int32_t SkinnedMeshRenderer::GetQualityBlendWeights() { return gBlendWeightsSource != nullptr ? gBlendWeightsSource() : 4; }

// ---- Life cycle ----

SkinnedMeshRenderer::SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode)
    : Renderer(label, mode, kRendererSkinnedMesh), m_AABB(Vector3f::zero, Vector3f::zero), m_MeshUserNode(this)
{
    // The list links nodes, not renderers, so the owner must be set before the node is first
    // linked; GetVisibleSkinList reads it back.
    m_VisibleSkinNode.owner = this;
}

SkinnedMeshRenderer::~SkinnedMeshRenderer()
{
    // Passing false makes membership false whatever the other flags say, so the node embedded in
    // this object is unlinked before its memory goes.
    UpdateVisibleSkinListMembership(false);
    // The animator's event list must not keep this renderer.
    ReleaseAnimatorBinding();
    m_MeshUserNode.Clear();
    // Both resources belong to the device and can only be deleted through it; when no device
    // exists, the pointers are simply dropped.
    if (IsGfxDevice())
    {
        GfxDevice& device = GetGfxDevice();
        if (m_GPUSkinningInfo != nullptr)
            device.DeleteGPUSkinningInfo(m_GPUSkinningInfo);
        if (m_SkinBuffer != nullptr)
            device.DeleteVBO(m_SkinBuffer);
    }
    m_GPUSkinningInfo = nullptr;
    m_SkinBuffer = nullptr;
}

void SkinnedMeshRenderer::Reset()
{
    Renderer::Reset();
    m_Quality = 0;
    m_UpdateWhenOffscreen = false;
    m_AABB = AABB(Vector3f::zero, Vector3f::zero);
}

void SkinnedMeshRenderer::AwakeAfterLoad(int awakeMode)
{
    // Created once and kept over repeated awakes. Without a device the pointer stays null, and a
    // later awake tries again.
    if (m_GPUSkinningInfo == nullptr && IsGfxDevice())
        m_GPUSkinningInfo = GetGfxDevice().CreateGPUSkinningInfo();
    Renderer::AwakeAfterLoad(awakeMode);
    UpdateCachedMesh();
    UpdateVisibleSkinListMembership(IsActive());
    TransformChanged();
    // Must follow UpdateCachedMesh, which sets the count. With 2 loaded weights and a mesh of 4
    // channels, the last two become 0; with 6 loaded weights, the extra two are dropped.
    m_BlendShapeWeights.resize(m_BlendShapeCount, 0.0f);
}

void SkinnedMeshRenderer::Deactivate(DeactivateOperation operation)
{
    Renderer::Deactivate(operation);
    UpdateVisibleSkinListMembership(false);
    ReleaseAnimatorBinding();
}

// ---- Mesh ----

Mesh* SkinnedMeshRenderer::GetMesh() const { return m_Mesh.Get(); }

void SkinnedMeshRenderer::SetMesh(Mesh* mesh)
{
    m_Mesh = PPtr<Mesh>(mesh);
    UpdateCachedMesh();
}

void SkinnedMeshRenderer::UpdateCachedMesh()
{
    Mesh* mesh = m_Mesh.Get();
    // Only a different mesh marks the source and transform dirty and moves the user node. The node
    // leaves the old mesh's user list before it joins the new one, since it can be in one list at
    // a time.
    if (mesh != m_CachedMesh)
    {
        m_SourceDirty = true;
        m_CachedMesh = mesh;
        BoundsChanged();
        m_TransformDirty = true;
        m_MeshUserNode.Clear();
        if (mesh != nullptr)
            mesh->GetObjectUsers().AddNode(m_MeshUserNode);
    }
    // Refreshed even when the pointer is unchanged, because the same mesh may have gained or lost
    // channels. The weights array is not resized here, so its length can differ from this count.
    m_BlendShapeCount = mesh != nullptr ? uint32_t(mesh->GetBlendShapeData().channels.size()) : 0;
    ReleaseAnimatorBinding();
}

void SkinnedMeshRenderer::OnMeshDeleted()
{
    // Drops the raw pointer so that no later bounds, skinning or draw call reads the dead mesh.
    // With a count of 0, every weight reads as 0, though the stored weights are kept.
    m_CachedMesh = nullptr;
    m_BlendShapeCount = 0;
    m_MeshUserNode.Clear();
}

bool SkinnedMeshRenderer::HasBoneWeights() const
{
    return m_CachedMesh != nullptr && !m_CachedMesh->GetBoneWeights().empty();
}

void SkinnedMeshRenderer::SetBones(const std::vector<PPtr<Transform>>& bones)
{
    m_Bones = bones;
    // An explicit bone list replaces the animator's binding; an empty list leaves that binding in
    // place.
    if (!m_Bones.empty())
        ReleaseAnimatorBinding();
}

Transform* SkinnedMeshRenderer::GetRootBoneTransform()
{
    if (Transform* root = m_RootBone.Get())
        return root;
    return GetTransform();
}

int32_t SkinnedMeshRenderer::GetEffectiveBonesPerVertex() const
{
    // Zero means "use the quality setting": an m_Quality of 2 gives 2, while 0 gives the source's
    // value, or 4 when no source is set.
    return m_Quality != 0 ? m_Quality : GetQualityBlendWeights();
}

// ---- Blend-shape weights ----

float SkinnedMeshRenderer::GetBlendShapeWeight(uint32_t index) const
{
    // The array and the channel count can disagree after a mesh change, so the smaller one limits
    // the read. With 2 stored weights and 5 channels, index 3 is valid for the mesh but reads as
    // 0.
    const uint32_t limit = std::min(uint32_t(m_BlendShapeWeights.size()), m_BlendShapeCount);
    return index < limit ? m_BlendShapeWeights[index] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(uint32_t index, float value)
{
    if (index >= m_BlendShapeCount)
    {
        char text[96];
        std::snprintf(text, sizeof(text), "Array index (%d) is out of bounds (size=%d)", int(index),
                      int(m_BlendShapeWeights.size()));
        ErrorString(text, GetInstanceID());
        return;
    }
    // Grows straight to the full channel count instead of just past the index. With 5 channels, 2
    // stored weights and index 3, the test is 2 < 4 and the array becomes 5 long. The index is
    // already below the count, so this never shrinks it.
    if (m_BlendShapeWeights.size() < size_t(index) + 1)
        m_BlendShapeWeights.resize(m_BlendShapeCount, 0.0f);
    m_BlendShapeWeights[index] = value;
}

// ---- The visible skin list ----

VisibleSkinNode& SkinnedMeshRenderer::VisibleSkinListHead()
{
    // A circular list around this sentinel; made to point at itself on first use.
    static VisibleSkinNode head;
    if (head.prev == nullptr)
        head.prev = head.next = &head;
    return head;
}

void SkinnedMeshRenderer::UpdateVisibleSkinListMembership(bool gameObjectActive)
{
    // Needs all three: seen by culling, an active game object and an enabled component. The
    // activity is passed in so that teardown can force the renderer out.
    const bool member = m_Visible && gameObjectActive && GetEnabled();
    // Makes repeated calls harmless: linking a linked node would corrupt the ring, and unlinking a
    // free one would follow null pointers.
    if (member == m_VisibleSkinNode.IsLinked())
        return;
    if (member)
    {
        VisibleSkinNode& head = VisibleSkinListHead();
        // Inserted right after the sentinel, so the newest member comes first. The old first
        // node's back link must be set before head.next is overwritten.
        m_VisibleSkinNode.prev = &head;
        m_VisibleSkinNode.next = head.next;
        head.next->prev = &m_VisibleSkinNode;
        head.next = &m_VisibleSkinNode;
    }
    else
    {
        m_VisibleSkinNode.prev->next = m_VisibleSkinNode.next;
        m_VisibleSkinNode.next->prev = m_VisibleSkinNode.prev;
        // A null prev is what IsLinked tests, so the node can be linked again later.
        m_VisibleSkinNode.prev = m_VisibleSkinNode.next = nullptr;
    }
}

bool SkinnedMeshRenderer::AnyVisibleSkin()
{
    VisibleSkinNode& head = VisibleSkinListHead();
    return head.next != &head;
}

std::vector<SkinnedMeshRenderer*> SkinnedMeshRenderer::GetVisibleSkinList()
{
    std::vector<SkinnedMeshRenderer*> out;
    GetVisibleSkinList(out);
    return out;
}

void SkinnedMeshRenderer::GetVisibleSkinList(std::vector<SkinnedMeshRenderer*>& out)
{
    // The caller's vector is reused, which keeps its capacity between calls. Since it is a copy,
    // list changes made while walking it don't disturb the walk, but the pointers own nothing and
    // last only as long as the renderers do.
    out.clear();
    VisibleSkinNode& head = VisibleSkinListHead();
    for (VisibleSkinNode* node = head.next; node != &head; node = node->next)
        out.push_back(node->owner);
}

void SkinnedMeshRenderer::OnBecameVisibleHandler()
{
    m_Visible = true;
    // Only these renderers have bounds that follow bones, so only their transform data is marked
    // for another update on becoming visible.
    if (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0)
        m_TransformDirty = true;
    UpdateVisibleSkinListMembership(IsActive());
    // The pose may have moved on while the renderer was out of view, so the next Render must not
    // reuse the old skin buffer contents.
    m_NeedsSkinning = true;
}

void SkinnedMeshRenderer::OnBecameInvisibleHandler()
{
    m_Visible = false;
    UpdateVisibleSkinListMembership(IsActive());
}

void SkinnedMeshRenderer::UpdateSceneMembership()
{
    const bool active = IsActive();
    // The renderer queues itself again for as long as this holds. Once it is disabled or inactive,
    // this branch no longer requeues it.
    if (GetEnabled() && active && (m_UpdateWhenOffscreen || m_RootBone.GetInstanceID() != 0))
    {
        // Bounds follow the bones: derived again at every frame's membership walk.
        SetInUpdateList(true);
        TransformChanged();
    }
    UpdateVisibleSkinListMembership(active);
    Renderer::UpdateSceneMembership();
}

// ---- Bounds ----

bool SkinnedMeshRenderer::ComputeBoundsFromBones(const Matrix4x4f* boneMatrices, int32_t n, MinMaxAABB& out)
{
    Mesh* mesh = m_CachedMesh;
    // Every bone index the mesh uses must have a matrix: a highest index of 5 needs n of at least
    // 6. On a false return, out is left untouched.
    if (mesh == nullptr || mesh->GetMaxBoneIndex() >= n)
        return false;
    const std::vector<MinMaxAABB>& boxes = mesh->GetCachedBonesBounds();
    if (int64_t(boxes.size()) < int64_t(n))
        return false;
    out = MinMaxAABB();
    for (int32_t i = 0; i < n; ++i)
    {
        // A bone with an empty box adds nothing. Its infinite corners would give a NaN centre and
        // spoil the whole union.
        if (IsEmptyBoneBox(boxes[size_t(i)]))
            continue;
        AABB moved;
        // The result is in the space the matrices lead to: world space for the offscreen case, the
        // root's space for the stored box. Each moved box is axis-aligned again and so can grow: a
        // half size of 1 on each axis, turned 45 degrees about y, becomes about 1.41, 1, 1.41. Its
        // two corners are then enough for the union.
        TransformCenterExtentsAABB(BoneBoxToAABB(boxes[size_t(i)]), boneMatrices[i], moved);
        out.Encapsulate(moved.GetMin());
        out.Encapsulate(moved.GetMax());
    }
    return true;
}

bool SkinnedMeshRenderer::ComputeRootRelativeBounds(MinMaxAABB& out)
{
    if (m_CachedMesh == nullptr)
        return false;
    const int32_t n = int32_t(m_CachedMesh->GetBindposes().size());
    Transform* root = GetRootBoneTransform();
    // Without bind poses or a root transform there is no bone-based box, and the caller falls back
    // to a zero one.
    if (n == 0 || root == nullptr)
        return false;
    BoneMatrixScratch scratch(n);
    Matrix4x4f* matrices = scratch.Get();
    if (!GetBoneWorldMatrices(matrices, n))
        return false;
    const Matrix4x4f worldToLocal = root->GetWorldToLocalMatrix();
    for (int32_t i = 0; i < n; ++i)
    {
        // The product is worldToLocal times the bone matrix, so the bone is applied first and the
        // root's inverse second. The world matrices are overwritten in place, as they are not
        // needed again.
        Matrix4x4f m = worldToLocal;
        m *= matrices[i];
        matrices[i] = m;
    }
    return ComputeBoundsFromBones(matrices, n, out);
}

void SkinnedMeshRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    Transform* root = GetRootBoneTransform();
    if (root == nullptr)
    {
        info.worldMatrix.SetIdentity();
        info.transformType = 0;
        info.invScale = 1.0f;
        info.localAABB = info.worldAABB = AABB(Vector3f::zero, Vector3f::zero);
        return;
    }
    Vector3f p;
    Quaternionf q;
    const int t = root->GetPositionRotationAndKind(p, q);
    Matrix4x4f positionRotation;
    positionRotation.SetTR(p, q);
    // True for a mesh with bone weights and also when there is no mesh at all, so a false value
    // guarantees that m_CachedMesh is not null. Later branches rely on that when they read the
    // mesh's bounds.
    const bool bonesFrame = m_CachedMesh == nullptr || HasBoneWeights();
    int classification = t;
    if (bonesFrame || t == 0)
    {
        // The matrix carries position and rotation only. Of the root's scale flags just the
        // mirrored one is kept, and the inverse scale is 1.
        info.transformType = uint32_t(t & kMirroredScale);
        info.worldMatrix = positionRotation;
        info.invScale = 1.0f;
    }
    else
    {
        Matrix4x4f unusedPR, unusedScale;
        float uniformScale = 1.0f;
        classification = root->GetWorldMatricesSplitScale(unusedPR, unusedScale, uniformScale);
        // A blend-shape-only mesh under a scaled root has no bones to bring in the scale, so the
        // full matrix does. A uniform scale of 2 gives an inverse scale of 0.5.
        info.worldMatrix = root->GetLocalToWorldMatrix();
        info.transformType = uint32_t(classification);
        info.invScale = 1.0f / uniformScale;
    }
    if (GetEffectiveBonesPerVertex() != 1)
        info.transformType |= kNonUniformScale;

    if (bonesFrame && m_UpdateWhenOffscreen && m_CachedMesh != nullptr)
    {
        const int32_t n = int32_t(m_CachedMesh->GetBindposes().size());
        BoneMatrixScratch scratch(std::max(n, 1));
        MinMaxAABB box;
        // The bones give a world box first, and the root's inverse position and rotation bring it
        // into the local frame. This path returns without touching m_AABB. If any step fails, the
        // code goes on with the stored box.
        if (n > 0 && GetBoneWorldMatrices(scratch.Get(), n) && ComputeBoundsFromBones(scratch.Get(), n, box))
        {
            info.worldAABB = BoneBoxToAABB(box);
            TransformCenterExtentsAABB(info.worldAABB, root->GetInversePositionRotationMatrix(), info.localAABB);
            return;
        }
    }
    // The stored box is derived again only while dirty. When the bones can't supply one, it
    // becomes zero but the flag stays set, so the next update tries again.
    if (m_DirtyAABB)
    {
        MinMaxAABB box;
        if (!bonesFrame)
        {
            m_AABB = m_CachedMesh->GetBounds();
            m_DirtyAABB = false;
        }
        else if (ComputeRootRelativeBounds(box))
        {
            m_AABB = BoneBoxToAABB(box);
            m_DirtyAABB = false;
        }
        else
            m_AABB = AABB(Vector3f::zero, Vector3f::zero);
    }
    if (classification != 0)
    {
        const Matrix4x4f localToWorld = root->GetLocalToWorldMatrix();
        TransformCenterExtentsAABB(m_AABB, localToWorld, info.worldAABB);
        if (bonesFrame)
        {
            // The stored box is in the root's scaled space, but the draw matrix of this case has
            // no scale, so the scale has to go into the box. Under a uniform scale of 2, inverse
            // position-rotation times local-to-world leaves just that scale, and a half size of 1
            // becomes 2.
            Matrix4x4f toFrame = root->GetInversePositionRotationMatrix();
            toFrame *= localToWorld;
            TransformCenterExtentsAABB(m_AABB, toFrame, info.localAABB);
        }
        else
            info.localAABB = m_AABB; // the box in the frame of the full world matrix the draw uses
    }
    else
    {
        info.localAABB = m_AABB;
        // With no scale, the position-rotation matrix is the root's whole placement, so the local
        // box needs no conversion.
        TransformCenterExtentsAABB(m_AABB, positionRotation, info.worldAABB);
    }
}

// ---- Drawing ----

void SkinnedMeshRenderer::Render(int subsetIndex, const VertexChannelBindings& channels)
{
    Mesh* mesh = m_CachedMesh;
    if (mesh == nullptr)
        return;
    if (mesh->GetBoneWeights().empty() && mesh->GetBlendShapeData().channels.empty())
    {
        ErrorString("SkinnedMeshRenderer requires a mesh with skinning or blendshape information.", GetInstanceID());
        return;
    }
    uint32_t channelsNeeded = channels.sourceMask;
    if (m_Cloth != nullptr)
        channelsNeeded |= kVertexChannelMaskNormal;
    // Skins at draw time if the pose or source changed, no buffer exists yet, or the device lost
    // its contents. A failed skin draws nothing instead of showing old vertices.
    if (m_NeedsSkinning || m_SourceDirty || m_SkinBuffer == nullptr || m_SkinBuffer->VertexBufferLost())
        if (!SkinNow(channelsNeeded))
            return;
    if (m_SkinBuffer == nullptr)
        return;
    // The overrides must reach the device before the draw that uses them.
    if (const CustomPropertyBlock* props = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*props, GetGfxDevice());
    DrawVBOSubmesh(*m_SkinBuffer, *mesh, channels, uint32_t(subsetIndex));
}

// ---- Baking ----

void SkinnedMeshRenderer::BakeMesh(Mesh& target)
{
    Mesh* source = m_CachedMesh;
    if (source == nullptr || &target == source)
        return;
    // Clearing the root bone makes GetRootBoneTransform fall back to GetTransform, so the bake is
    // not tied to the root bone. Both exits after this point have to restore the saved value.
    const PPtr<Transform> savedRoot = m_RootBone;
    m_RootBone = PPtr<Transform>();
    SkinningRecord record;
    ClearSkinningRecord(record);
    // Preparation comes before any write to the target, so a failure leaves the target mesh as it
    // was.
    if (!PrepareSkinningRecord(m_MeshFlags, kSkinningNoBufferUpdate, record))
    {
        m_RootBone = savedRoot;
        return;
    }
    // The render thread may still be using the target's data, so the wait has to come before that
    // data is replaced.
    target.WaitOnRenderThreadUse();
    // The baked vertices already hold the pose; weights left on the target would let it be
    // deformed a second time.
    target.SetBoneWeights(nullptr, 0);
    const VertexData& from = source->GetVertexData();
    target.ResizeVertices(source->GetVertexCount(), source->GetAvailableChannels(), source->GetStreamsLayout(),
                          source->GetChannelsLayout());
    const VertexData& to = target.GetVertexData();
    const StreamInfo& fromStream = from.GetStreams()[0];
    const StreamInfo& toStream = to.GetStreams()[0];
    // Only stream 0 is skinned. For example, a stride of 24 bytes and 100 vertices need 2400 bytes
    // after the stream's offset; if the target has a different stride or too little room, skinning
    // is skipped.
    const size_t vertexBytes = size_t(fromStream.stride) * source->GetVertexCount();
    if (to.GetData() != nullptr && toStream.stride == fromStream.stride &&
        toStream.offset + vertexBytes <= to.GetDataSize())
    {
        record.outVertices = to.GetData() + toStream.offset;
        RunSkinningRecord(record);
    }
    // Runs whether or not the record was used, since preparing it is what made its buffers.
    FreeSkinningRecordBuffers(record);
    // The other streams as they are in the source.
    for (uint32_t s = 1; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& a = from.GetStreams()[s];
        const StreamInfo& b = to.GetStreams()[s];
        const size_t bytes = size_t(a.stride) * source->GetVertexCount();
        // Unused streams have a stride of 0 and are skipped. The others are copied only if the
        // strides match and the range fits both buffers.
        if (a.stride != 0 && a.stride == b.stride && a.offset + bytes <= from.GetDataSize() &&
            b.offset + bytes <= to.GetDataSize())
            std::memcpy(to.GetData() + b.offset, from.GetData() + a.offset, bytes);
    }
    target.CopyIndicesAndSubMeshes(*source);
    target.SetChannelsDirty(target.GetAvailableChannels(), true);

    Transform* own = GetTransform();
    const int32_t n = int32_t(source->GetBindposes().size());
    if (own != nullptr && n > 0)
    {
        BoneMatrixScratch scratch(n);
        Matrix4x4f* matrices = scratch.Get();
        MinMaxAABB box;
        if (GetBoneWorldMatrices(matrices, n))
        {
            // Position and rotation are taken out but scale is not, so the renderer's scale stays
            // in the baked bounds. Without bind poses or bone matrices, no bounds are set here.
            const Matrix4x4f inverse = own->GetInversePositionRotationMatrix();
            for (int32_t i = 0; i < n; ++i)
            {
                Matrix4x4f m = inverse;
                m *= matrices[i];
                matrices[i] = m;
            }
            if (ComputeBoundsFromBones(matrices, n, box))
                target.SetLocalBoundsQuietly(BoneBoxToAABB(box));
        }
    }
    m_RootBone = savedRoot;
}
