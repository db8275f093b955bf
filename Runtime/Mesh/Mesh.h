// Mesh (ClassID 43): the engine's geometry asset. Vertices in one VertexData (up to six channels over up to
// four streams), one 16-bit index buffer shared by its submeshes, bone weights and bind poses, blend shapes
// and local bounds; mirrored lazily into one shared vertex buffer on the graphics device at the first draw
// after a change. Renderers that use a mesh join its object users and are told of every change
// ("OnDidModifyMesh", "OnDidModifyMeshBounds", "OnDidModifyMeshDelete"); intermediate renderers join its
// user list. Editing is main-thread only; reading a mesh nobody changes meanwhile is safe from the loading
// thread (loading and cooking read it there).
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "Runtime/GameObjects/NamedObject.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Math/VertexKernels.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Mesh/PackedBitVector.h"
#include "Runtime/Mesh/VertexData.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Utilities/BackRefList.h"

class VBO;

enum MeshTopology
{
    kMeshTopologyTriangles = 0,
    kMeshTopologyTriangleStrip = 1,
    kMeshTopologyQuads = 2,
    kMeshTopologyLines = 3,
    kMeshTopologyLineStrip = 4,
    kMeshTopologyPoints = 5,
};

// Option bits of Mesh::SetTriangles.
enum
{
    kSetTrianglesUInt16 = 1,        // the indices are UInt16 (else Int32, stored truncated to 16 bits)
    kSetTrianglesMarkCollision = 4, // also mark the collision shapes dirty
    kSetTrianglesOnlyResize = 8,    // only resize the submesh's range; the caller writes the indices
    kSetTrianglesWholeMesh = 16,    // submesh 0 takes the whole vertex range and the mesh's bounds
    kSetTrianglesKeepBounds = 32,   // skip the submesh bounds and their notification
};

struct StoredAABB
{
    AABB& box;
    static const char* GetTypeString() { return "AABB"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        StoredVector3 center{box.m_Center}, extent{box.m_Extent};
        transfer.Transfer(center, "m_Center", 0x200000);
        transfer.Transfer(extent, "m_Extent", 0x200000);
    }
};

// One submesh: a range of the mesh's index buffer drawn with one topology.
struct SubMesh
{
    uint32_t firstByte = 0;   // byte offset of its first index in the index buffer
    uint32_t indexCount = 0;
    int32_t topology = 0;     // MeshTopology
    uint32_t firstVertex = 0; // smallest index used
    uint32_t vertexCount = 0; // largest index - smallest + 1
    AABB localAABB;

    static const char* GetTypeString() { return "SubMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(topology, "topology");
        transfer.Transfer(firstVertex, "firstVertex");
        transfer.Transfer(vertexCount, "vertexCount");
        StoredAABB box{localAABB};
        transfer.Transfer(box, "localAABB");
    }
};

// Up to four bones per vertex.
struct BoneInfluence
{
    float weight[4] = {0, 0, 0, 0};
    int32_t boneIndex[4] = {0, 0, 0, 0};

    static const char* GetTypeString() { return "BoneInfluence"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kWeights[4] = {"weight[0]", "weight[1]", "weight[2]", "weight[3]"};
        static const char* const kBones[4] = {"boneIndex[0]", "boneIndex[1]", "boneIndex[2]", "boneIndex[3]"};
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(weight[i], kWeights[i]);
        for (int i = 0; i < 4; ++i)
            transfer.Transfer(boneIndex[i], kBones[i]);
    }
};
static_assert(sizeof(BoneInfluence) == sizeof(BoneInfluence4), "the 4-bone kernels read the skin as stored");

// A bind pose as stored: sixteen floats in row order (e00, e01, … e33).
struct StoredBindPose
{
    Matrix4x4f m;
    StoredBindPose() { m.SetIdentity(); }
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                               "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                transfer.Transfer(m.Get(r, c), kNames[r * 4 + c]);
    }
};

// The packed form of a compressed mesh: a transient of reading and writing.
struct CompressedMesh
{
    PackedFloatVector m_Vertices;
    PackedFloatVector m_UV;
    PackedFloatVector m_BindPoses;
    PackedFloatVector m_Normals;
    PackedFloatVector m_Tangents;
    PackedIntVector m_Weights;
    PackedIntVector m_NormalSigns;
    PackedIntVector m_TangentSigns;
    PackedIntVector m_BoneIndices;
    PackedIntVector m_Triangles;
    PackedIntVector m_Colors;

    static const char* GetTypeString() { return "CompressedMesh"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Vertices, "m_Vertices");
        transfer.Transfer(m_UV, "m_UV");
        transfer.Transfer(m_BindPoses, "m_BindPoses");
        transfer.Transfer(m_Normals, "m_Normals");
        transfer.Transfer(m_Tangents, "m_Tangents");
        transfer.Transfer(m_Weights, "m_Weights");
        transfer.Transfer(m_NormalSigns, "m_NormalSigns");
        transfer.Transfer(m_TangentSigns, "m_TangentSigns");
        transfer.Transfer(m_BoneIndices, "m_BoneIndices");
        transfer.Transfer(m_Triangles, "m_Triangles");
        transfer.Transfer(m_Colors, "m_Colors");
    }
};

// Intermediate renderers that draw a mesh: told by event number (0 the mesh goes away, 1 its bounds changed).
class MeshUserListener
{
public:
    virtual void MeshDestroyed() = 0;
    virtual void MeshBoundsChanged() {}

protected:
    ~MeshUserListener() = default;
};

struct UserListNode
{
    explicit UserListNode(MeshUserListener* owner = nullptr) : user(owner) {}
    ~UserListNode() { Unlink(); }
    UserListNode(const UserListNode&) = delete;
    UserListNode& operator=(const UserListNode&) = delete;
    bool IsLinked() const { return next != nullptr; }
    void Unlink();

    UserListNode* prev = nullptr;
    UserListNode* next = nullptr;
    MeshUserListener* user;
};

class UserList
{
public:
    UserList();
    ~UserList() { UnlinkAll(); }
    UserList(const UserList&) = delete;
    UserList& operator=(const UserList&) = delete;
    // Appends the node (unlinking it from any other list first).
    void AddUser(UserListNode& node);
    // Each user in order; a user may unlink itself while it is told.
    void SendEvent(int event);
    void UnlinkAll();
    bool IsEmpty() const { return m_Head.next == &m_Head; }

private:
    UserListNode m_Head;
};

class NxStream;

class Mesh : public NamedObject
{
public:
    static constexpr int kClassID = 43;
    static constexpr int kMaxVertexCount = 65535;

    Mesh(MemoryLabel label, ObjectCreationMode mode);
    // Clean-up, then every remaining user is unlinked and the collision meshes released.
    ~Mesh() override;
    int VirtualGetClassID() const override { return kClassID; }
    int CleanupOnMainThread() override;
    // Cooks the collision shapes m_MeshUsageFlags asks for (4 triangle, 2 convex) while the mesh loads.
    void AwakeOnLoadingThread() override;
    void AwakeAfterLoad(int awakeMode) override;
    bool GetClassFlag() const override { return true; }
    VORNA_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // ---- Editing (main thread) ----
    void SetVertices(const Vector3f* positions, uint32_t count);
    void SetVertices(const std::vector<Vector3f>& positions)
    {
        SetVertices(positions.data(), static_cast<uint32_t>(positions.size()));
    }
    // Null or count 0 removes the channel; a count other than the vertex count is refused with a message.
    void SetNormals(const Vector3f* normals, uint32_t count);
    void SetTangents(const Vector4f* tangents, uint32_t count);
    void SetColors(const ColorRGBA32* colors, uint32_t count);
    void SetUv(int set, const Vector2f* uvs, uint32_t count);
    void SetSubMeshCount(uint32_t count, bool recalculateBounds = true);
    // Sets one submesh's indices (UInt16 with kSetTrianglesUInt16, else Int32); false with a message and
    // nothing changed when refused.
    bool SetTriangles(const void* indices, uint32_t count, uint32_t submesh, int topology, uint32_t options);
    bool SetTrianglesInt32(const int32_t* indices, uint32_t count, uint32_t submesh, int topology)
    {
        return SetTriangles(indices, count, submesh, topology, kSetTrianglesMarkCollision);
    }
    // Submesh `index` (submeshes added up to it) takes the indices: what run-time builders of meshes use.
    bool SetIndices(uint32_t index, const std::vector<uint16_t>& indices, int topology);
    void Clear(bool keepVertexLayout);
    void RecalculateBounds();
    void SetBounds(const AABB& bounds);
    void RecalculateNormals();
    void SetBindposes(const Matrix4x4f* poses, uint32_t count);
    // False (and the skin unchanged) for a count that is neither 0 nor the vertex count.
    bool SetBoneWeights(const BoneInfluence* weights, uint32_t count);
    void MarkDynamic() { m_IsDynamic = true; }
    void SetReadable(bool readable) { m_IsReadable = readable; }
    void SetKeepVertices(bool keep) { m_KeepVertices = keep; }
    void SetKeepIndices(bool keep) { m_KeepIndices = keep; }
    void SetMeshCompression(uint8_t level) { m_MeshCompression = level; }
    void SetStreamCompression(uint8_t compression) { m_StreamCompression = compression; }
    BlendShapeData& GetBlendShapeData() { return m_Shapes; }

    // Layout changes: returns the channels added.
    uint32_t ResizeVertices(uint32_t vertexCount, uint32_t channelMask, const StreamLayout& streams,
                            const ChannelFormats& formats);
    uint32_t FormatVertices(uint32_t vertexCount, uint32_t channelMask);
    void RefreshVertexLayout() { FormatVertices(GetVertexCount(), GetAvailableChannels()); }
    void InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channelMask);
    // This mesh becomes a copy of the source with positions, normals and tangents transformed.
    void CopyTransformed(const Mesh& source, const Matrix4x4f& matrix);
    // The source's index buffer and submesh list (what a baked copy takes); no notification.
    void CopyIndicesAndSubMeshes(const Mesh& source)
    {
        m_IndexBuffer = source.m_IndexBuffer;
        m_SubMeshes = source.m_SubMeshes;
    }
    // Sets the local bounds without telling the users (a baked copy's bounds).
    void SetLocalBoundsQuietly(const AABB& bounds) { m_LocalAABB = bounds; }
    const StreamLayout& GetStreamsLayout() const;
    const ChannelFormats& GetChannelsLayout() const;

    // ---- Queries ----
    uint32_t GetVertexCount() const { return m_VertexData.GetVertexCount(); }
    uint32_t GetAvailableChannels() const { return m_VertexData.GetChannelMask(); }
    bool IsAvailable(int channel) const { return m_VertexData.HasChannel(channel); }
    const VertexData& GetVertexData() const { return m_VertexData; }
    void GetVertices(Vector3f* out) const;
    std::vector<Vector3f> GetVertices() const;
    std::vector<Vector3f> GetNormals() const;
    std::vector<Vector4f> GetTangents() const;
    std::vector<ColorRGBA32> GetColors() const;
    std::vector<Vector2f> GetUv(int set) const;
    bool IsReadable() const { return m_IsReadable; }
    bool GetIsReadable() const { return m_IsReadable; }
    uint8_t GetMeshCompression() const { return m_MeshCompression; }
    uint8_t GetStreamCompression() const { return m_StreamCompression; }
    uint32_t GetSubMeshCount() const { return static_cast<uint32_t>(m_SubMeshes.size()); }
    const SubMesh& GetSubMesh(uint32_t index) const { return m_SubMeshes[index]; }
    const uint16_t* GetSubMeshIndexPointer(uint32_t index) const;
    uint32_t GetTotalIndexCount() const { return static_cast<uint32_t>(m_IndexBuffer.size() / 2); }
    // The 16-bit indices of one submesh, in order.
    std::vector<uint16_t> GetSubMeshIndices(uint32_t index) const;
    uint32_t GetPrimitiveCount() const;
    // Replace the output with one submesh's triangles, or those of every submesh in order.
    void GetTriangles(uint32_t submesh, std::vector<uint32_t>& out) const;
    void GetAllTriangles(std::vector<uint32_t>& out) const;
    void AppendTriangles(uint32_t submesh, std::vector<uint32_t>& out) const;
    StrideIterator GetChannelIterator(int channel) const { return m_VertexData.GetChannelIterator(channel); }
    const AABB& GetBounds() const { return m_LocalAABB; }
    const std::vector<BoneInfluence>& GetBoneWeights() const { return m_Skin; }
    const std::vector<Matrix4x4f>& GetBindposes() const { return m_BindPose; }
    const std::vector<uint32_t>& GetBoneNameHashes() const { return m_BoneNameHashes; }
    void SetBoneNameHashes(const std::vector<uint32_t>& hashes) { m_BoneNameHashes = hashes; }
    uint32_t GetRootBoneNameHash() const { return m_RootBoneNameHash; }
    void SetRootBoneNameHash(uint32_t hash) { m_RootBoneNameHash = hash; }
    // Highest bone index of the skin (0 without one), cached until the skin changes.
    int32_t GetMaxBoneIndex();
    // Lowest bone index of the skin (0 without one), cached with the highest.
    int32_t GetMinBoneIndex();
    // The influences for 1, 2 or 4 bones per vertex (int32_t bone index, BoneInfluence2, BoneInfluence),
    // built once per skin change; null without a skin or for another count.
    const void* GetBoneInfluences(int bonesPerVertex);
    // One box per bind pose in that bone's bind-pose space, rebuilt when the bind-pose count changed.
    const std::vector<MinMaxAABB>& GetCachedBonesBounds();
    uint32_t GetInternalMeshID() const { return m_InternalMeshID; }
    int32_t GetOwner() const { return m_Owner; }
    void SetOwner(int32_t owner) { m_Owner = owner; }

    // ---- Users and change notification ----
    BackRefList& GetObjectUsers() { return m_ObjectUsers; }
    UserList& GetIntermediateUsers() { return m_IntermediateUsers; }
    void SetChannelsDirty(uint32_t channels, bool indicesChanged);
    void NotifyObjectUsers(int messageID);

    // ---- Vertex buffers ----
    // The shared buffer to draw with, brought up to date; null for a mesh without indices or without a device.
    VBO* GetSharedVBO(uint32_t wantedChannels);
    void UpdateSharedVBO(uint32_t wantedChannels);
    void GetVertexBufferData(VertexBufferData& out, uint32_t wantedChannels);
    void GetIndexBufferData(IndexBufferData& out) const;
    bool CopyToVBO(uint32_t wantedChannels, VBO& buffer);
    void AddDefaultColorsIfNeeded(uint32_t wantedChannels);
    void UploadMeshData(bool markNotReadable);
    bool HasSharedVBO() const { return m_VBO != nullptr; }
    // The channels the shared buffer holds since its last upload.
    uint32_t GetChannelsInVBO() const { return m_ChannelsInVBO; }
    bool IsVertexDataDirty() const { return m_VerticesDirty; }

    // ---- Render-thread use ----
    // A reader on the render thread holds the CPU bytes until the fence passes; edits wait for it first.
    void SetCurrentCPUFence(uint32_t fence)
    {
        m_CurrentCPUFence = fence;
        m_WaitOnCPUFence = true;
    }
    void WaitOnRenderThreadUse();

    // ---- Compression ----
    void CompressMesh(CompressedMesh& out, int level) const;
    // False (the mesh left empty) when the packed vectors disagree with each other.
    bool DecompressMesh(const CompressedMesh& compressed);

    // ---- Collision ----
    // The shared, unscaled kit convex or triangle mesh, made through the physics module on the first
    // request; null when that fails or no physics module is present.
    void* GetSharedNxMesh(bool convex);
    // True once positions or indices changed while a shared kit mesh existed: users must cook their own.
    bool IsSharedPhysicsMeshDirty() const { return m_SharedPhysicsMeshDirty; }

    // True when the last read found damaged data (the mesh was then left empty, with an error logged).
    bool WasDamagedWhenRead() const { return m_DamagedWhenRead; }

    static void RegisterClass();

private:
    void RecalculateBoundsInternal();
    void RecalculateSubMeshBounds(uint32_t submesh);
    void UpdateSubMeshVertexRange(uint32_t submesh);
    void NotifyBoundsChanged();
    void MarkCollisionDataChanged();
    void ReleaseSharedPhysicsMeshes();
    void TakeCookedCollisionData();
    void DeleteCookedCollisionData();
    void ClearSkinCache();
    template <class T>
    void SetChannel(int channel, const T* values, uint32_t count, const char* name);
    template <class T>
    std::vector<T> GetChannel(int channel) const;
    // Checks the invariants after a read; logs and empties the mesh when they do not hold.
    void ValidateAfterRead();
    void MakeEmpty();

    VertexData m_VertexData;
    uint8_t m_MeshCompression = 0;
    uint8_t m_StreamCompression = 0;
    bool m_IsReadable = true;
    bool m_KeepVertices = false;
    bool m_KeepIndices = false;
    uint32_t m_InternalMeshID = 0;
    int32_t m_MeshUsageFlags = 0;
    std::vector<uint8_t> m_IndexBuffer;
    std::vector<SubMesh> m_SubMeshes;
    std::vector<Matrix4x4f> m_BindPose;
    BlendShapeData m_Shapes;
    std::vector<uint32_t> m_BoneNameHashes;
    uint32_t m_RootBoneNameHash = 0;
    std::vector<MinMaxAABB> m_CachedBonesAABB;
    std::vector<BoneInfluence> m_Skin;
    std::vector<BoneInfluence2> m_CachedSkin2;
    std::vector<int32_t> m_CachedSkin1;
    int32_t m_MaxBoneIndex = -1; // -1 until computed, with m_MinBoneIndex
    int32_t m_MinBoneIndex = 0;
    AABB m_LocalAABB;
    BackRefList m_ObjectUsers;
    UserList m_IntermediateUsers;
    uint32_t m_CurrentCPUFence = 0;
    bool m_WaitOnCPUFence = false;
    int32_t m_Owner = 0;
    VBO* m_VBO = nullptr;
    uint32_t m_ChannelsInVBO = 0;
    bool m_VerticesDirty = true;
    bool m_IndicesDirty = true;
    bool m_IsDynamic = false;
    bool m_DamagedWhenRead = false;
    void* m_SharedConvexMesh = nullptr;   // NxConvexMesh, released through the physics module
    void* m_SharedTriangleMesh = nullptr; // NxTriangleMesh, likewise
    bool m_SharedPhysicsMeshDirty = false;
    // Cooked on the loading thread (NxStream, from and freed through the physics module); turned into the
    // shared meshes by AwakeAfterLoad.
    NxStream* m_CookedConvexData = nullptr;
    NxStream* m_CookedTriangleData = nullptr;
};

void RegisterClass_Mesh();


// The stored form: type-tree version 8. A compressed mesh stores its packed form in place of its index
// buffer, skin and vertex data; reading unpacks it again.
template <class TransferFunction>
void Mesh::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    if (transfer.IsRemapping())
        return; // a mesh holds no object references
    transfer.SetVersion(8);
    if (transfer.IsReading())
        m_DamagedWhenRead = false;
    transfer.Transfer(m_SubMeshes, "m_SubMeshes", 1);
    transfer.Transfer(m_Shapes, "m_Shapes", 1);
    std::vector<StoredBindPose> poses(m_BindPose.size());
    if (!transfer.IsReading())
        for (size_t i = 0; i < poses.size(); ++i)
            poses[i].m = m_BindPose[i];
    transfer.Transfer(poses, "m_BindPose", 1);
    if (transfer.IsReading())
    {
        m_BindPose.resize(poses.size());
        for (size_t i = 0; i < poses.size(); ++i)
            m_BindPose[i] = poses[i].m;
    }
    transfer.Transfer(m_BoneNameHashes, "m_BoneNameHashes", 1);
    transfer.Transfer(m_RootBoneNameHash, "m_RootBoneNameHash", 1);
    transfer.Transfer(m_MeshCompression, "m_MeshCompression", 1);
    transfer.Transfer(m_StreamCompression, "m_StreamCompression", 1);
    transfer.Transfer(m_IsReadable, "m_IsReadable", 1);
    transfer.Transfer(m_KeepVertices, "m_KeepVertices", 1);
    transfer.Transfer(m_KeepIndices, "m_KeepIndices", 1);
    transfer.Align();

    // An in-memory copy (the option serialized copies carry) is exact whatever the compression says.
    const bool compressed = m_MeshCompression != 0 && !(transfer.GetFlags() & kSkipOwnerReference);
    if (transfer.IsWriting() && compressed)
    {
        std::vector<uint8_t> noIndices;
        std::vector<BoneInfluence> noSkin;
        VertexData noVertices;
        transfer.Transfer(noIndices, "m_IndexBuffer", 1);
        transfer.Align();
        transfer.Transfer(noSkin, "m_Skin", 1);
        transfer.Transfer(noVertices, "m_VertexData", 1);
        transfer.Align();
        CompressedMesh packed;
        CompressMesh(packed, m_MeshCompression);
        transfer.Transfer(packed, "m_CompressedMesh", 1);
    }
    else if (transfer.IsReading() && compressed)
    {
        std::vector<uint8_t> indices;
        std::vector<BoneInfluence> skin;
        VertexData vertices;
        transfer.Transfer(indices, "m_IndexBuffer", 1);
        transfer.Align();
        transfer.Transfer(skin, "m_Skin", 1);
        transfer.Transfer(vertices, "m_VertexData", 1);
        transfer.Align();
        CompressedMesh packed;
        transfer.Transfer(packed, "m_CompressedMesh", 1);
        // Packed indices of bit size 0 store no bytes, so their count is bounded by the submeshes read above:
        // no more indices than they take.
        uint64_t submeshIndices = 0;
        for (const SubMesh& sub : m_SubMeshes)
            submeshIndices += sub.indexCount;
        if (packed.m_Triangles.m_NumItems > submeshIndices || !DecompressMesh(packed))
            m_DamagedWhenRead = true;
    }
    else
    {
        transfer.Transfer(m_IndexBuffer, "m_IndexBuffer", 1);
        transfer.Align();
        transfer.Transfer(m_Skin, "m_Skin", 1);
        transfer.Transfer(m_VertexData, "m_VertexData", 1);
        transfer.Align();
        if (transfer.IsReading() && m_VertexData.WasDamagedWhenRead())
            m_DamagedWhenRead = true;
        CompressedMesh packed;
        transfer.Transfer(packed, "m_CompressedMesh", 1);
    }
    // The skin read in replaces the one the caches (other bone counts, index range) were made from.
    if (transfer.IsReading())
        ClearSkinCache();
    StoredAABB bounds{m_LocalAABB};
    transfer.Transfer(bounds, "m_LocalAABB", 1);
    transfer.Transfer(m_MeshUsageFlags, "m_MeshUsageFlags", 1);
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
    {
        // Data cut short reads as zeros past its end: a mesh read so is damaged, whatever it looks like.
        if (transfer.GetCursor().IsOutOfBounds())
            m_DamagedWhenRead = true;
        ValidateAfterRead();
    }
}
