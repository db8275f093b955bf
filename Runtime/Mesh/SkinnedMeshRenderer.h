// SkinnedMeshRenderer (ClassID 137): draws a mesh deformed every frame by its bones and blend shapes from a
// private vertex buffer (the skin buffer). The renderer keeps itself in the visible skin list while it is
// visible, enabled and active; the per-frame step (`SkinVisibleRenderers`, SkinningPipeline.cpp) skins the
// list's renderers on the CPU through the device's skinning jobs, or on the GPU where the device can and no
// blend shape is active. A renderer that became visible mid-frame is skinned at its first draw (`SkinNow`).
// Main thread only; the skin buffer is written by the device's jobs between its skinning calls.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Utilities/BackRefList.h"

class Mesh;
class Transform;
class VBO;
struct GPUSkinningInfo;
struct SkinningRecord;

class SkinnedMeshRenderer;

// Membership of a renderer in the global visible skin list; prev is null while unlinked.
struct VisibleSkinNode
{
    VisibleSkinNode* prev = nullptr;
    VisibleSkinNode* next = nullptr;
    SkinnedMeshRenderer* owner = nullptr;
    bool IsLinked() const { return prev != nullptr; }
};

// Flags of PrepareSkinningRecord.
enum SkinningPrepareFlags : uint32_t
{
    kSkinningNoBufferUpdate = 1,   // do not create or refresh the skin buffer (baking)
    kSkinningIntoClothOutput = 2,  // write into the cloth output
    kSkinningClothRootMatrix = 4,  // root matrix: a translation by minus the root position
    kSkinningAllowGPU = 8,
};

class SkinnedMeshRenderer : public Renderer
{
public:
    static constexpr int kClassID = 137;

    SkinnedMeshRenderer(MemoryLabel label, ObjectCreationMode mode);
    ~SkinnedMeshRenderer() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Reset() override;
    void AwakeAfterLoad(int awakeMode) override;
    void Deactivate(DeactivateOperation operation) override;
    void UpdateTransformInfo() override;
    void UpdateSceneMembership() override;
    void Render(int subsetIndex, const VertexChannelBindings& channels) override;

    // Handlers of "OnBecameVisible" and "OnBecameInvisible".
    void OnBecameVisibleHandler();
    void OnBecameInvisibleHandler();
    // Handlers of the mesh's messages.
    void OnMeshDeleted();
    void OnMeshModified() { m_SourceDirty = true; }

    // ---- Mesh, bones and blend-shape weights ----
    // `m_Mesh` resolved (null when empty or dangling).
    Mesh* GetMesh() const;
    void SetMesh(Mesh* mesh);
    Mesh* GetCachedMesh() const { return m_CachedMesh; }
    void UpdateCachedMesh();
    const std::vector<PPtr<Transform>>& GetBones() const { return m_Bones; }
    // Replaces the bones (same order); a non-empty list drops the animator binding.
    void SetBones(const std::vector<PPtr<Transform>>& bones);
    void SetRootBone(PPtr<Transform> root) { m_RootBone = root; }
    PPtr<Transform> GetRootBone() const { return m_RootBone; }
    // `m_RootBone` resolved, else the renderer's own transform.
    Transform* GetRootBoneTransform();
    // 0 outside min(weight list size, blend-shape count).
    float GetBlendShapeWeight(uint32_t index) const;
    // Refused with "Array index (%d) is out of bounds (size=%d)" at or past the blend-shape count; a short
    // weight list grows to the count with zeros first.
    void SetBlendShapeWeight(uint32_t index, float value);
    uint32_t GetBlendShapeCount() const { return m_BlendShapeCount; }
    const std::vector<float>& GetBlendShapeWeights() const { return m_BlendShapeWeights; }
    int32_t GetQuality() const { return m_Quality; }
    void SetQuality(int32_t quality) { m_Quality = quality; }
    bool GetUpdateWhenOffscreen() const { return m_UpdateWhenOffscreen; }
    void SetUpdateWhenOffscreen(bool update) { m_UpdateWhenOffscreen = update; }
    const AABB& GetLocalAABB() const { return m_AABB; }
    void SetLocalAABB(const AABB& box)
    {
        m_AABB = box;
        m_DirtyAABB = false;
    }
    bool IsAABBDirty() const { return m_DirtyAABB; }
    bool IsVisible() const { return m_Visible; }
    // Bones per vertex in effect: `m_Quality`, or the quality level's "blendWeights" when 0.
    int32_t GetEffectiveBonesPerVertex() const;

    // Writes the currently deformed mesh into the target (relative to the renderer's own position and
    // rotation, whatever the root bone).
    void BakeMesh(Mesh& target);

    // ---- Skinning (SkinningPipeline.cpp) ----
    // Bone local-to-world matrices, n = bind-pose count; identity for a missing bone Transform. False
    // without bones to evaluate.
    bool GetBoneWorldMatrices(Matrix4x4f* out, int32_t n);
    bool PrepareSkinningRecord(uint32_t channelsNeeded, uint32_t flags, SkinningRecord& record);
    // PrepareSkinningRecord, then the GPU info's set-up for a GPU record.
    bool PrepareSkinningPass(uint32_t channelsNeeded, uint32_t flags, SkinningRecord& record);
    // Hands one prepared record to the device (the record's block is the device's from here on).
    void DispatchSkinning(SkinningRecord& record, bool lastGPU, uint32_t fence, uint32_t flags);
    // Immediate CPU skinning of this renderer into its skin buffer; false when nothing was prepared.
    bool SkinNow(uint32_t channelsNeeded);
    void ReleaseAnimatorBinding();
    bool BindToAnimator();
    static void OnAnimatorEvent(void* userData, Object* animator, int eventKind);
    VBO* GetSkinBuffer() const { return m_SkinBuffer; }
    bool IsSkinBufferGPU() const { return m_SkinBufferIsGPU; }
    GPUSkinningInfo* GetGPUSkinningInfo() const { return m_GPUSkinningInfo; }
    uint32_t GetMeshFlags() const { return m_MeshFlags; }
    bool GetNeedsSkinning() const { return m_NeedsSkinning; }
    bool IsSourceDirty() const { return m_SourceDirty; }
    // The attached cloth (set and cleared by the cloth component; not owned).
    void SetCloth(void* cloth) { m_Cloth = cloth; }
    bool HasCloth() const { return m_Cloth != nullptr; }
    const std::vector<uint8_t>& GetClothOutput() const { return m_ClothOutput; }
    // After the cloth pass skinned into the cloth output: hands its positions (and the normals and tangents
    // the record skinned) to the cloth through IPhysics.
    void SetUpClothBuffers(const SkinningRecord& record);

    // ---- Bounds ----
    bool ComputeBoundsFromBones(const Matrix4x4f* boneMatrices, int32_t n, MinMaxAABB& out);
    bool ComputeRootRelativeBounds(MinMaxAABB& out);

    // ---- The visible skin list ----
    void UpdateVisibleSkinListMembership(bool gameObjectActive);
    bool IsInVisibleSkinList() const { return m_VisibleSkinNode.IsLinked(); }
    // The list's renderers, front first.
    static std::vector<SkinnedMeshRenderer*> GetVisibleSkinList();
    // The same into `out` (cleared first), which keeps its storage from call to call.
    static void GetVisibleSkinList(std::vector<SkinnedMeshRenderer*>& out);
    // Whether the list holds any renderer (without making the list).
    static bool AnyVisibleSkin();

    // ---- Settings handed in by the player start-up (the settings sit beside this module) ----
    // The player setting "gpuSkinning" (off until told).
    static void SetGPUSkinningEnabled(bool enabled);
    static bool IsGPUSkinningEnabled();
    // The current quality level's "blendWeights"; until a source is installed, 4.
    static void SetQualityBlendWeightsSource(int32_t (*source)());
    static int32_t GetQualityBlendWeights();

    static void InitializeClass();
    static void CleanupClass();
    static void RegisterClass();

private:
    bool EnsureSkinBuffer(bool hasBones, bool applyBlendShapes, bool useGPU, uint32_t flags);
    bool ComputeSkinMatrices(const Matrix4x4f& rootMatrix, Matrix4x4f* out, int32_t n);
    bool HasBoneWeights() const;
    static VisibleSkinNode& VisibleSkinListHead();

    PPtr<Mesh> m_Mesh;
    Mesh* m_CachedMesh = nullptr;
    std::vector<PPtr<Transform>> m_Bones;
    // m_Bones resolved as of the instance-id map's change count m_ResolvedBonesChanges, by instance id;
    // an entry whose id no longer matches its bone, or that found no Transform, is resolved again.
    struct ResolvedBone
    {
        int32_t instanceID;
        Transform* transform;
    };
    std::vector<ResolvedBone> m_ResolvedBones;
    uint64_t m_ResolvedBonesChanges = 0;
    PPtr<Transform> m_RootBone;
    std::vector<uint16_t> m_SkeletonIndices; // skeleton index of bone i, for the animator path
    Object* m_CachedAnimator = nullptr;
    uint32_t m_BlendShapeCount = 0;
    std::vector<float> m_BlendShapeWeights;
    AABB m_AABB;
    int32_t m_Quality = 0;
    bool m_UpdateWhenOffscreen = false;
    bool m_DirtyAABB = true;
    bool m_Visible = false;
    VBO* m_SkinBuffer = nullptr; // owned; deleted with the renderer
    bool m_SkinBufferIsGPU = false;
    std::vector<uint8_t> m_ClothOutput;
    uint32_t m_MeshFlags = 0;
    bool m_SourceDirty = false;
    bool m_NeedsSkinning = false;
    void* m_Cloth = nullptr; // set and cleared by the cloth component; not owned
    GPUSkinningInfo* m_GPUSkinningInfo = nullptr; // owned
    BackRefNode m_MeshUserNode;
    VisibleSkinNode m_VisibleSkinNode;
};

void RegisterClass_SkinnedMeshRenderer();

// The per-frame step: pass 1 (the player loop) skins the visible renderers without an active cloth; pass 0
// those with one, into their cloth outputs. `outList`, when given, receives the prepared renderers.
void SkinVisibleRenderers(int pass, std::vector<SkinnedMeshRenderer*>* outList);
// After the cloth pass has simulated: the cloth output of every listed renderer into stream 0 of its skin
// buffer, which its draw then shows; a renderer without output or whose buffer cannot be mapped is skipped.
void CopyClothVerticesToBuffers(const std::vector<SkinnedMeshRenderer*>& renderers);

template <class TransferFunction>
void SkinnedMeshRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Quality, "m_Quality", 2048);
    transfer.Transfer(m_UpdateWhenOffscreen, "m_UpdateWhenOffscreen", 2048);
    transfer.Align();
    transfer.Transfer(m_Mesh, "m_Mesh");
    transfer.Transfer(m_Bones, "m_Bones", 1);
    transfer.Align();
    transfer.Transfer(m_BlendShapeWeights, "m_BlendShapeWeights");
    transfer.Transfer(m_RootBone, "m_RootBone");
    StoredAABB box{m_AABB};
    transfer.Transfer(box, "m_AABB");
    transfer.Transfer(m_DirtyAABB, "m_DirtyAABB", 1);
    transfer.Align();
}
