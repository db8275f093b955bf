// Mesh: construction and clean-up, editing, queries, the users told of changes, the shared kit collision
// meshes and the checks after a read.
//
// Rules kept: damaged stored meshes are refused and loaded empty ("The mesh '<name>' is damaged (<why>); it is
// loaded empty.", `WasDamagedWhenRead`): data cut short, an odd index byte count, an index naming no vertex, submesh
// ranges outside the index buffer or out of order, bone weights not one per vertex, blend shapes outside the
// vertices, vertex data disagreeing with the recomputed layout, packed vectors whose bytes or lengths disagree (the
// packed vectors' own bounds are MeshCompression.cpp's). Setting bind poses empties the per-bone boxes. `ComputeVertexNormals` skips triangles naming an index at or above the vertex
// count. Strips of fewer than two indices and line strips without indices count no primitives; a trailing incomplete
// quad gives none.
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshSkinning.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/MessageIdentifier.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/TriangleStrips.h"

uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count)
{
    uint32_t triangles = 0;
    for (uint32_t i = 2; i < count; ++i)
        if (strip[i - 2] != strip[i - 1] && strip[i - 1] != strip[i] && strip[i - 2] != strip[i])
            ++triangles;
    return triangles;
}

namespace
{
// Small ids for meshes: the most recently released first, else the next unused one (0 means none).
struct MeshIDAllocator
{
    std::vector<uint32_t> released;
    uint32_t next = 1;
    uint32_t Allocate()
    {
        if (!released.empty())
        {
            const uint32_t id = released.back();
            released.pop_back();
            return id;
        }
        return next++;
    }
    void Release(uint32_t id)
    {
        if (id != 0)
            released.push_back(id);
    }
};
MeshIDAllocator gMeshIDs;

void SendMessage(BackRefList& users, const MessageIdentifier& message)
{
    if (message.messageID >= 0)
        users.SendNativeMessage(message.messageID);
}

uint16_t ReadIndex(const std::vector<uint8_t>& buffer, size_t i)
{
    uint16_t value;
    std::memcpy(&value, buffer.data() + 2 * i, 2);
    return value;
}

Vector3f TransformPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float* e = m.m_Data;
    return Vector3f(e[0] * p.x + e[4] * p.y + e[8] * p.z + e[12], e[1] * p.x + e[5] * p.y + e[9] * p.z + e[13],
                    e[2] * p.x + e[6] * p.y + e[10] * p.z + e[14]);
}

AABB BoxOf(const Vector3f& low, const Vector3f& high) { return AABB((high + low) * 0.5f, (high - low) * 0.5f); }
} // namespace

// ---- User list ----

void UserListNode::Unlink()
{
    if (next == nullptr)
        return;
    prev->next = next;
    next->prev = prev;
    prev = next = nullptr;
}

UserList::UserList() { m_Head.prev = m_Head.next = &m_Head; }

void UserList::AddUser(UserListNode& node)
{
    node.Unlink();
    node.prev = m_Head.prev;
    node.next = &m_Head;
    m_Head.prev->next = &node;
    m_Head.prev = &node;
}

void UserList::SendEvent(int event)
{
    for (UserListNode* node = m_Head.next; node != &m_Head;)
    {
        UserListNode* following = node->next;
        if (node->user != nullptr)
        {
            if (event == 0)
                node->user->MeshDestroyed();
            else if (event == 1)
                node->user->MeshBoundsChanged();
        }
        node = following;
    }
}

void UserList::UnlinkAll()
{
    while (m_Head.next != &m_Head)
        m_Head.next->Unlink();
}

// ---- Construction and clean-up ----

Mesh::Mesh(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode), m_ObjectUsers(this, label)
{
    m_SubMeshes.resize(1);
}

Mesh::~Mesh()
{
    CleanupOnMainThread();
    m_IntermediateUsers.UnlinkAll();
    m_ObjectUsers.Clear();
    ReleaseSharedPhysicsMeshes();
    DeleteCookedCollisionData();
}

int Mesh::CleanupOnMainThread()
{
    WaitOnRenderThreadUse();
    SendMessage(m_ObjectUsers, kDidDeleteMesh);
    m_IntermediateUsers.SendEvent(0);
    if (m_VBO != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
    gMeshIDs.Release(m_InternalMeshID);
    m_InternalMeshID = 0;
    return 0;
}

void Mesh::AwakeOnLoadingThread()
{
    NamedObject::AwakeOnLoadingThread();
    IPhysics* physics = GetIPhysics();
    if (physics == nullptr)
        return;
    if ((m_MeshUsageFlags & 4) != 0 && m_CookedTriangleData == nullptr)
        m_CookedTriangleData = physics->CookMeshToStream(*this, false);
    if ((m_MeshUsageFlags & 2) != 0 && m_CookedConvexData == nullptr)
        m_CookedConvexData = physics->CookMeshToStream(*this, true);
}

void Mesh::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    if ((awakeMode & 1) == 0)
        MarkCollisionDataChanged();
    // Prepared on the loading thread: the cooked data becomes the shared meshes.
    if ((awakeMode & 2) != 0)
        TakeCookedCollisionData();
    UploadMeshData(!m_IsReadable);
    if (m_InternalMeshID == 0)
        m_InternalMeshID = gMeshIDs.Allocate();
}

void Mesh::WaitOnRenderThreadUse()
{
    if (!m_WaitOnCPUFence)
        return;
    if (IsGfxDevice())
        GetGfxDevice().WaitOnCPUFence(m_CurrentCPUFence);
    m_WaitOnCPUFence = false;
}

// ---- Layouts ----

const StreamLayout& Mesh::GetStreamsLayout() const
{
    return !m_Skin.empty() || !m_Shapes.channels.empty() ? GetSkinnedStreamLayout() : GetDefaultStreamLayout();
}

const ChannelFormats& Mesh::GetChannelsLayout() const
{
    const int compression = gGraphicsCaps.hasHalfFloatVertex ? m_StreamCompression : 0;
    return compression == 1 || compression == 2 ? GetCompactChannelFormats(compression) : GetDefaultChannelFormats();
}

uint32_t Mesh::ResizeVertices(uint32_t vertexCount, uint32_t channelMask, const StreamLayout& streams,
                              const ChannelFormats& formats)
{
    const uint32_t before = m_VertexData.GetChannelMask();
    if (vertexCount == m_VertexData.GetVertexCount() && channelMask == before &&
        m_VertexData.ConformsToStreams(streams) && m_VertexData.ConformsToChannels(formats) &&
        (vertexCount == 0 || m_VertexData.GetData() != nullptr))
        return 0;
    WaitOnRenderThreadUse();
    m_VertexData.Resize(vertexCount, channelMask, streams, formats);
    if (!m_Skin.empty())
        m_Skin.resize(vertexCount);
    return m_VertexData.GetChannelMask() & ~before;
}

uint32_t Mesh::FormatVertices(uint32_t vertexCount, uint32_t channelMask)
{
    return ResizeVertices(vertexCount, channelMask, GetStreamsLayout(), GetChannelsLayout());
}

void Mesh::InitChannelsToDefault(uint32_t firstVertex, uint32_t count, uint32_t channelMask)
{
    const uint32_t end = std::min(firstVertex + count, GetVertexCount());
    for (int c = 0; c < kShaderChannelCount; ++c)
    {
        if (!(channelMask & (1u << c)) || !m_VertexData.HasChannel(c))
            continue;
        uint8_t* base = m_VertexData.GetChannelPointer(c);
        if (base == nullptr)
            continue;
        const uint32_t stride = m_VertexData.GetChannelStride(c);
        const ChannelInfo& info = m_VertexData.GetChannels()[c];
        const size_t bytes = size_t(GetVertexFormatSize(info.format)) * info.dimension;
        const uint8_t* uv0 = m_VertexData.GetChannelPointer(kShaderChannelTexCoord0);
        const uint32_t uv0Stride = m_VertexData.GetChannelStride(kShaderChannelTexCoord0);
        for (uint32_t v = firstVertex; v < end; ++v)
        {
            uint8_t* element = base + size_t(v) * stride;
            if (c == kShaderChannelColor)
                std::memset(element, 0xFF, 4);
            else if (c == kShaderChannelTexCoord1 && uv0 != nullptr &&
                     m_VertexData.GetChannels()[kShaderChannelTexCoord0].format == info.format)
                std::memcpy(element, uv0 + size_t(v) * uv0Stride, bytes);
            else
                std::memset(element, 0, bytes);
        }
    }
}

// ---- Notification ----

void Mesh::NotifyObjectUsers(int messageID)
{
    if (messageID >= 0)
        m_ObjectUsers.SendNativeMessage(messageID);
}

void Mesh::NotifyBoundsChanged()
{
    SendMessage(m_ObjectUsers, kDidModifyBounds);
    m_IntermediateUsers.SendEvent(1);
}

void Mesh::SetChannelsDirty(uint32_t channels, bool indicesChanged)
{
    m_VerticesDirty |= channels != 0;
    m_IndicesDirty |= indicesChanged;
    if ((channels & kVertexChannelMaskVertex) || indicesChanged)
    {
        MarkCollisionDataChanged();
        m_CachedBonesAABB.clear();
    }
    SendMessage(m_ObjectUsers, kDidModifyMesh);
}

void Mesh::MarkCollisionDataChanged()
{
    if (m_SharedConvexMesh != nullptr || m_SharedTriangleMesh != nullptr)
        m_SharedPhysicsMeshDirty = true;
}

void Mesh::ClearSkinCache()
{
    m_CachedBonesAABB.clear();
    m_CachedSkin2.clear();
    m_CachedSkin1.clear();
    m_MaxBoneIndex = -1;
}

// ---- Editing ----

void Mesh::SetVertices(const Vector3f* positions, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    if (count > uint32_t(kMaxVertexCount))
    {
        ErrorString("Mesh.vertices is too large. A mesh may not have more than 65000 vertices.");
        return;
    }
    if (count < GetVertexCount())
        for (size_t i = 0; i < m_IndexBuffer.size() / 2; ++i)
            if (ReadIndex(m_IndexBuffer, i) >= count)
            {
                ErrorString("Mesh.vertices is too small. The supplied vertex array has less vertices than are "
                            "referenced by the triangles array.");
                return;
            }
    WaitOnRenderThreadUse();
    const uint32_t oldCount = GetVertexCount();
    const uint32_t mask = GetAvailableChannels();
    if (count != oldCount || !IsAvailable(kShaderChannelVertex) || (count != 0 && m_VertexData.GetData() == nullptr))
    {
        FormatVertices(count, mask | kVertexChannelMaskVertex);
        const uint32_t others = mask & ~uint32_t(kVertexChannelMaskVertex);
        if (oldCount != 0 && count > oldCount && others != 0)
            InitChannelsToDefault(oldCount, count - oldCount, others);
    }
    if (uint8_t* out = m_VertexData.GetChannelPointer(kShaderChannelVertex))
    {
        const uint32_t stride = m_VertexData.GetChannelStride(kShaderChannelVertex);
        for (uint32_t v = 0; v < count; ++v)
            std::memcpy(out + size_t(v) * stride, &positions[v], 12);
    }
    SetChannelsDirty(kVertexChannelMaskVertex, false);
    if (count != oldCount)
    {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

template <class T>
void Mesh::SetChannel(int channel, const T* values, uint32_t count, const char* name)
{
    if (values != nullptr && count != 0)
    {
        if (count != GetVertexCount())
        {
            ErrorString(std::string("Mesh.") + name +
                        " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.");
            return;
        }
        if (!IsAvailable(channel))
            FormatVertices(GetVertexCount(), GetAvailableChannels() | (1u << channel));
        uint8_t* out = m_VertexData.GetChannelPointer(channel);
        const uint32_t stride = m_VertexData.GetChannelStride(channel);
        const ChannelInfo& info = m_VertexData.GetChannels()[channel];
        // The setters write the default float layout; a compact channel is refused before this point.
        const size_t bytes = std::min(sizeof(T), size_t(GetVertexFormatSize(info.format)) * info.dimension);
        if (out == nullptr)
            return;
        if (bytes == sizeof(T) && stride == sizeof(T))
            std::memcpy(out, values, sizeof(T) * count); // a stream of this channel alone: one block
        else if (bytes == sizeof(T))
            for (uint32_t v = 0; v < count; ++v) // interleaved: each vertex's value by a copy of known size
                std::memcpy(out + size_t(v) * stride, &values[v], sizeof(T));
        else
            for (uint32_t v = 0; v < count; ++v)
                std::memcpy(out + size_t(v) * stride, &values[v], bytes);
    }
    else
        FormatVertices(GetVertexCount(), GetAvailableChannels() & ~(1u << channel));
}

void Mesh::SetNormals(const Vector3f* normals, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    WaitOnRenderThreadUse();
    if (normals != nullptr && count != 0 && count != GetVertexCount())
        return SetChannel(kShaderChannelNormal, normals, count, "normals");
    SetChannel(kShaderChannelNormal, normals, count, "normals");
    m_VerticesDirty = true;
    SendMessage(m_ObjectUsers, kDidModifyMesh);
}

void Mesh::SetTangents(const Vector4f* tangents, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    WaitOnRenderThreadUse();
    if (tangents != nullptr && count != 0 && count != GetVertexCount())
        return SetChannel(kShaderChannelTangent, tangents, count, "tangents");
    SetChannel(kShaderChannelTangent, tangents, count, "tangents");
    m_VerticesDirty = true;
    SendMessage(m_ObjectUsers, kDidModifyMesh);
}

void Mesh::SetColors(const ColorRGBA32* colors, uint32_t count)
{
    if (m_StreamCompression != 0)
        return;
    WaitOnRenderThreadUse();
    if (colors != nullptr && count != 0 && count != GetVertexCount())
        return SetChannel(kShaderChannelColor, colors, count, "colors");
    SetChannel(kShaderChannelColor, colors, count, "colors");
    m_VerticesDirty = true;
    SendMessage(m_ObjectUsers, kDidModifyMesh);
}

void Mesh::SetUv(int set, const Vector2f* uvs, uint32_t count)
{
    if (m_StreamCompression != 0 || set < 0 || set > 1)
        return;
    WaitOnRenderThreadUse();
    const int channel = kShaderChannelTexCoord0 + set;
    const char* name = set == 0 ? "uv" : "uv2";
    if (uvs != nullptr && count != 0 && count != GetVertexCount())
        return SetChannel(channel, uvs, count, name);
    SetChannel(channel, uvs, count, name);
    SetChannelsDirty(1u << channel, false);
}

void Mesh::SetSubMeshCount(uint32_t count, bool recalculateBounds)
{
    WaitOnRenderThreadUse();
    if (count == 0)
    {
        m_IndexBuffer.clear();
        m_SubMeshes.clear();
        return;
    }
    if (count < m_SubMeshes.size())
    {
        m_IndexBuffer.resize(std::min<size_t>(m_SubMeshes[count].firstByte, m_IndexBuffer.size()));
        m_SubMeshes.resize(count);
        return;
    }
    if (count == m_SubMeshes.size())
        return;
    SubMesh empty;
    empty.firstByte = static_cast<uint32_t>(m_IndexBuffer.size());
    m_SubMeshes.resize(count, empty);
    if (recalculateBounds)
    {
        RecalculateBoundsInternal();
        NotifyBoundsChanged();
    }
}

bool Mesh::SetTriangles(const void* indices, uint32_t count, uint32_t submesh, int topology, uint32_t options)
{
    WaitOnRenderThreadUse();
    const bool onlyResize = options & kSetTrianglesOnlyResize;
    if (indices == nullptr && count != 0 && !onlyResize)
    {
        ErrorString("failed setting triangles. triangles is NULL");
        return false;
    }
    if (submesh >= m_SubMeshes.size())
    {
        ErrorString("Failed setting triangles. Submesh index is out of bounds.");
        return false;
    }
    if (topology == kMeshTopologyTriangles && count % 3 != 0)
    {
        ErrorString("Failed setting triangles. The number of supplied triangle indices must be a multiple of 3.");
        return false;
    }
    const bool uint16 = options & kSetTrianglesUInt16;
    auto indexAt = [&](uint32_t i) -> uint32_t
    { return uint16 ? static_cast<const uint16_t*>(indices)[i] : uint32_t(static_cast<const int32_t*>(indices)[i]); };
    if (!onlyResize)
        for (uint32_t i = 0; i < count; ++i)
            if (indexAt(i) >= GetVertexCount())
            {
                ErrorString("Failed setting triangles. Some indices are referencing out of bounds vertices.");
                return false;
            }

    SubMesh& sub = m_SubMeshes[submesh];
    const size_t first = std::min<size_t>(sub.firstByte, m_IndexBuffer.size());
    const size_t oldBytes = std::min<size_t>(size_t(sub.indexCount) * 2, m_IndexBuffer.size() - first);
    const size_t newBytes = size_t(count) * 2;
    if (newBytes > oldBytes)
        m_IndexBuffer.insert(m_IndexBuffer.begin() + first + oldBytes, newBytes - oldBytes, 0);
    else
        m_IndexBuffer.erase(m_IndexBuffer.begin() + first + newBytes, m_IndexBuffer.begin() + first + oldBytes);
    sub.firstByte = static_cast<uint32_t>(first);
    sub.indexCount = count;
    sub.topology = topology;
    for (size_t k = submesh + 1; k < m_SubMeshes.size(); ++k)
        m_SubMeshes[k].firstByte = m_SubMeshes[k - 1].firstByte + 2 * m_SubMeshes[k - 1].indexCount;
    if (!onlyResize)
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint16_t value = static_cast<uint16_t>(indexAt(i));
            std::memcpy(m_IndexBuffer.data() + first + 2 * size_t(i), &value, 2);
        }

    if (options & kSetTrianglesWholeMesh)
    {
        m_SubMeshes[0].firstVertex = 0;
        m_SubMeshes[0].vertexCount = GetVertexCount();
        m_SubMeshes[0].localAABB = m_LocalAABB;
    }
    else
    {
        UpdateSubMeshVertexRange(submesh);
        if (!(options & kSetTrianglesKeepBounds))
        {
            RecalculateSubMeshBounds(submesh);
            NotifyBoundsChanged();
        }
    }
    if (options & kSetTrianglesMarkCollision)
        MarkCollisionDataChanged();
    SetChannelsDirty(0, true);
    return true;
}

bool Mesh::SetIndices(uint32_t index, const std::vector<uint16_t>& indices, int topology)
{
    for (uint16_t i : indices)
        if (i >= GetVertexCount())
        {
            ErrorString("Failed setting triangles. Some indices are referencing out of bounds vertices.");
            return false;
        }
    if (index >= GetSubMeshCount())
        SetSubMeshCount(index + 1, false);
    return SetTriangles(indices.data(), static_cast<uint32_t>(indices.size()), index, topology, kSetTrianglesUInt16);
}

void Mesh::UpdateSubMeshVertexRange(uint32_t submesh)
{
    SubMesh& sub = m_SubMeshes[submesh];
    if (sub.indexCount == 0)
    {
        sub.firstVertex = sub.vertexCount = 0;
        return;
    }
    uint32_t low = 0xFFFF, high = 0;
    for (uint32_t i = 0; i < sub.indexCount; ++i)
    {
        const uint32_t value = ReadIndex(m_IndexBuffer, sub.firstByte / 2 + i);
        low = std::min(low, value);
        high = std::max(high, value);
    }
    sub.firstVertex = low;
    sub.vertexCount = high - low + 1;
}

void Mesh::RecalculateSubMeshBounds(uint32_t submesh)
{
    SubMesh& sub = m_SubMeshes[submesh];
    const StrideIterator positions = GetChannelIterator(kShaderChannelVertex);
    if (sub.indexCount == 0 || positions.data == nullptr)
    {
        sub.localAABB = AABB();
        return;
    }
    const float inf = std::numeric_limits<float>::infinity();
    Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
    for (uint32_t i = 0; i < sub.indexCount; ++i)
    {
        Vector3f p;
        std::memcpy(&p, static_cast<const uint8_t*>(positions.data) +
                            size_t(ReadIndex(m_IndexBuffer, sub.firstByte / 2 + i)) * positions.stride,
                    12);
        low = Min(low, p);
        high = Max(high, p);
    }
    sub.localAABB = BoxOf(low, high);
}

void Mesh::RecalculateBoundsInternal()
{
    const StrideIterator positions = GetChannelIterator(kShaderChannelVertex);
    const uint32_t count = GetVertexCount();
    if (count == 0 || positions.data == nullptr)
        m_LocalAABB = AABB();
    else
    {
        const float inf = std::numeric_limits<float>::infinity();
        Vector3f low(inf, inf, inf), high(-inf, -inf, -inf);
        auto at = [&](uint32_t v)
        {
            Vector3f p;
            std::memcpy(&p, static_cast<const uint8_t*>(positions.data) + size_t(v) * positions.stride, 12);
            return p;
        };
        for (uint32_t v = 0; v < count; ++v)
        {
            const Vector3f p = at(v);
            low = Min(low, p);
            high = Max(high, p);
        }
        for (const BlendShapeVertex& delta : m_Shapes.vertices)
            if (delta.index < count)
            {
                const Vector3f p = at(delta.index) + delta.vertex;
                low = Min(low, p);
                high = Max(high, p);
            }
        m_LocalAABB = BoxOf(low, high);
    }
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        RecalculateSubMeshBounds(s);
}

void Mesh::RecalculateBounds()
{
    RecalculateBoundsInternal();
    NotifyBoundsChanged();
}

void Mesh::SetBounds(const AABB& bounds)
{
    m_LocalAABB = bounds;
    NotifyBoundsChanged();
}

void Mesh::RecalculateNormals()
{
    if (m_StreamCompression != 0)
        return;
    WaitOnRenderThreadUse();
    const uint32_t count = GetVertexCount();
    // Without positions (a stored layout may have vertices and no position channel) there is nothing to
    // compute the normals from: the mesh is left as it is.
    if (count != 0 && (GetAvailableChannels() & kVertexChannelMaskVertex) != 0)
    {
        // Adds the channel when absent, and brings a loaded layout to the float formats the normals need.
        FormatVertices(count, GetAvailableChannels() | kVertexChannelMaskNormal);
        std::vector<uint32_t> triangles;
        GetAllTriangles(triangles);
        ComputeVertexNormals(GetChannelIterator(kShaderChannelVertex), triangles.data(), count,
                             uint32_t(triangles.size() / 3), GetChannelIterator(kShaderChannelNormal));
    }
    m_VerticesDirty = true;
    SendMessage(m_ObjectUsers, kDidModifyMesh);
}

void Mesh::SetBindposes(const Matrix4x4f* poses, uint32_t count)
{
    m_BindPose.assign(poses, poses + count);
    ClearSkinCache();
}

bool Mesh::SetBoneWeights(const BoneInfluence* weights, uint32_t count)
{
    WaitOnRenderThreadUse();
    ClearSkinCache();
    if (weights == nullptr || count == 0)
        m_Skin.clear();
    else if (count != GetVertexCount())
    {
        ErrorString("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size as the "
                    "Mesh.vertices array.");
        return false;
    }
    else
        m_Skin.assign(weights, weights + count);
    // Bone weights decide the stream layout.
    RefreshVertexLayout();
    m_VerticesDirty = true;
    SendMessage(m_ObjectUsers, kDidModifyMesh);
    return true;
}

int32_t Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex == -1)
    {
        int32_t highest = 0;
        int32_t lowest = 0;
        for (const BoneInfluence& influence : m_Skin)
            for (int32_t index : influence.boneIndex)
            {
                highest = std::max(highest, index);
                lowest = std::min(lowest, index);
            }
        m_MaxBoneIndex = highest;
        m_MinBoneIndex = lowest;
    }
    return m_MaxBoneIndex;
}

int32_t Mesh::GetMinBoneIndex()
{
    GetMaxBoneIndex();
    return m_MinBoneIndex;
}

const void* Mesh::GetBoneInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    if (bonesPerVertex == 4)
        return m_Skin.data();
    if (bonesPerVertex == 2)
    {
        if (m_CachedSkin2.empty())
        {
            m_CachedSkin2.resize(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                BoneInfluence2& out = m_CachedSkin2[v];
                const float sum = in.weight[0] + in.weight[1];
                // Two zero weights have no proportion: the first bone takes the vertex whole.
                out.weight[0] = sum != 0.0f ? in.weight[0] / sum : 1.0f;
                out.weight[1] = sum != 0.0f ? in.weight[1] / sum : 0.0f;
                out.boneIndex[0] = in.boneIndex[0];
                out.boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_CachedSkin2.data();
    }
    if (bonesPerVertex == 1)
    {
        if (m_CachedSkin1.empty())
        {
            m_CachedSkin1.resize(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
                m_CachedSkin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_CachedSkin1.data();
    }
    return nullptr;
}

const std::vector<MinMaxAABB>& Mesh::GetCachedBonesBounds()
{
    if (m_CachedBonesAABB.size() != m_BindPose.size())
    {
        m_CachedBonesAABB.assign(m_BindPose.size(), MinMaxAABB());
        if (!m_Skin.empty() && m_Skin.size() == GetVertexCount() && IsAvailable(kShaderChannelVertex) &&
            m_VertexData.GetChannels()[kShaderChannelVertex].format == kChannelFormatFloat)
            ComputeBoneBindPoseBounds(m_BindPose.empty() ? nullptr : m_BindPose.data(), int32_t(m_BindPose.size()),
                                      GetChannelIterator(kShaderChannelVertex), m_Skin.data(), GetVertexCount(),
                                      m_Shapes, m_CachedBonesAABB.data());
    }
    return m_CachedBonesAABB;
}

void Mesh::Clear(bool keepVertexLayout)
{
    WaitOnRenderThreadUse();
    const uint32_t mask = GetAvailableChannels();
    m_SubMeshes.assign(1, SubMesh());
    m_Shapes.Clear();
    m_IndexBuffer.clear();
    if (GetVertexCount() != 0 || m_VertexData.GetData() != nullptr)
    {
        if (keepVertexLayout)
            FormatVertices(0, mask);
        else
        {
            VertexData empty;
            m_VertexData.Swap(empty);
        }
    }
    m_Skin.clear();
    ClearSkinCache();
    SetChannelsDirty(mask, true);
}

void Mesh::CopyTransformed(const Mesh& source, const Matrix4x4f& matrix)
{
    const uint32_t mask = source.GetAvailableChannels();
    const uint32_t count = source.GetVertexCount();
    m_Skin = source.m_Skin;
    FormatVertices(count, mask);
    // The normal matrix: the upper-left 3x3 part, inverted and transposed.
    const float* e = matrix.m_Data;
    const float a = e[0], b = e[4], c = e[8], d = e[1], f = e[5], g = e[9], h = e[2], i = e[6], j = e[10];
    const float det = a * (f * j - g * i) - b * (d * j - g * h) + c * (d * i - f * h);
    const float k = det != 0.0f ? 1.0f / det : 0.0f;
    // Rows of the inverse transposed.
    const float n[9] = {(f * j - g * i) * k, (g * h - d * j) * k, (d * i - f * h) * k,
                        (c * i - b * j) * k, (a * j - c * h) * k, (b * h - a * i) * k,
                        (b * g - c * f) * k, (c * d - a * g) * k, (a * f - b * d) * k};
    auto normalMatrix = [&](const float* in, float* out)
    {
        for (int r = 0; r < 3; ++r)
            out[r] = n[r * 3] * in[0] + n[r * 3 + 1] * in[1] + n[r * 3 + 2] * in[2];
        const float length = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2]);
        for (int r = 0; r < 3; ++r)
            out[r] = length > 1e-5f ? out[r] / length : 0.0f;
    };
    for (int ch = 0; ch < kShaderChannelCount; ++ch)
    {
        const uint8_t* from = source.m_VertexData.GetChannelPointer(ch);
        uint8_t* to = m_VertexData.GetChannelPointer(ch);
        if (from == nullptr || to == nullptr)
            continue;
        const uint32_t fromStride = source.m_VertexData.GetChannelStride(ch);
        const uint32_t toStride = m_VertexData.GetChannelStride(ch);
        const ChannelInfo& info = m_VertexData.GetChannels()[ch];
        const size_t bytes = std::min(size_t(GetVertexFormatSize(info.format)) * info.dimension,
                                      size_t(GetVertexFormatSize(source.m_VertexData.GetChannels()[ch].format)) *
                                          source.m_VertexData.GetChannels()[ch].dimension);
        for (uint32_t v = 0; v < count; ++v)
        {
            const uint8_t* in = from + size_t(v) * fromStride;
            uint8_t* out = to + size_t(v) * toStride;
            if (ch == kShaderChannelVertex)
            {
                Vector3f p;
                std::memcpy(&p, in, 12);
                p = TransformPoint(matrix, p);
                std::memcpy(out, &p, 12);
            }
            else if ((ch == kShaderChannelNormal || ch == kShaderChannelTangent) && info.format == kChannelFormatFloat)
            {
                float value[4] = {0, 0, 0, 0}, result[4] = {0, 0, 0, 0};
                std::memcpy(value, in, bytes);
                normalMatrix(value, result);
                result[3] = value[3];
                std::memcpy(out, result, bytes);
            }
            else
                std::memcpy(out, in, bytes);
        }
    }
    m_IndexBuffer = source.m_IndexBuffer;
    m_SubMeshes = source.m_SubMeshes;
    m_LocalAABB = source.m_LocalAABB;
    SetChannelsDirty(mask, true);
    ClearSkinCache();
}

// ---- Queries ----

template <class T>
std::vector<T> Mesh::GetChannel(int channel) const
{
    std::vector<T> out;
    const uint8_t* data = m_VertexData.GetChannelPointer(channel);
    if (data == nullptr)
        return out;
    const ChannelInfo& info = m_VertexData.GetChannels()[channel];
    const size_t bytes = std::min(sizeof(T), size_t(GetVertexFormatSize(info.format)) * info.dimension);
    const uint32_t stride = m_VertexData.GetChannelStride(channel);
    out.resize(GetVertexCount());
    for (uint32_t v = 0; v < out.size(); ++v)
        std::memcpy(&out[v], data + size_t(v) * stride, bytes);
    return out;
}

std::vector<Vector3f> Mesh::GetVertices() const { return GetChannel<Vector3f>(kShaderChannelVertex); }
void Mesh::GetVertices(Vector3f* out) const
{
    const std::vector<Vector3f> positions = GetVertices();
    std::copy(positions.begin(), positions.end(), out);
}
std::vector<Vector3f> Mesh::GetNormals() const { return GetChannel<Vector3f>(kShaderChannelNormal); }
std::vector<Vector4f> Mesh::GetTangents() const { return GetChannel<Vector4f>(kShaderChannelTangent); }
std::vector<ColorRGBA32> Mesh::GetColors() const { return GetChannel<ColorRGBA32>(kShaderChannelColor); }
std::vector<Vector2f> Mesh::GetUv(int set) const
{
    return set == 0 || set == 1 ? GetChannel<Vector2f>(kShaderChannelTexCoord0 + set) : std::vector<Vector2f>();
}

const uint16_t* Mesh::GetSubMeshIndexPointer(uint32_t index) const
{
    if (m_IndexBuffer.empty() || index >= m_SubMeshes.size() || m_SubMeshes[index].firstByte >= m_IndexBuffer.size())
        return nullptr;
    return reinterpret_cast<const uint16_t*>(m_IndexBuffer.data() + m_SubMeshes[index].firstByte);
}

std::vector<uint16_t> Mesh::GetSubMeshIndices(uint32_t index) const
{
    std::vector<uint16_t> out;
    if (index >= m_SubMeshes.size())
        return out;
    const SubMesh& sub = m_SubMeshes[index];
    out.resize(sub.indexCount);
    for (uint32_t i = 0; i < sub.indexCount; ++i)
        out[i] = ReadIndex(m_IndexBuffer, sub.firstByte / 2 + i);
    return out;
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t primitives = 0;
    for (const SubMesh& sub : m_SubMeshes)
    {
        const uint32_t n = sub.indexCount;
        switch (sub.topology)
        {
        case kMeshTopologyTriangles:
            primitives += n / 3;
            break;
        case kMeshTopologyTriangleStrip:
            primitives += n >= 2 ? n - 2 : 0; // a strip of fewer than 2 indices adds nothing
            break;
        case kMeshTopologyQuads:
            primitives += n / 4 * 2;
            break;
        case kMeshTopologyLines:
            primitives += n / 2;
            break;
        case kMeshTopologyLineStrip:
            primitives += n >= 1 ? n - 1 : 0;
            break;
        case kMeshTopologyPoints:
            primitives += n;
            break;
        default:
            break;
        }
    }
    return primitives;
}

void Mesh::AppendTriangles(uint32_t submesh, std::vector<uint32_t>& out) const
{
    if (submesh >= m_SubMeshes.size())
    {
        ErrorString("Failed getting triangles. Submesh index is out of bounds.");
        return;
    }
    const std::vector<uint16_t> indices = GetSubMeshIndices(submesh);
    switch (m_SubMeshes[submesh].topology)
    {
    case kMeshTopologyTriangles:
        out.insert(out.end(), indices.begin(), indices.end());
        break;
    case kMeshTopologyQuads:
        // Only whole groups of four; a trailing incomplete group adds nothing.
        for (size_t q = 0; q + 3 < indices.size(); q += 4)
            out.insert(out.end(), {indices[q], indices[q + 1], indices[q + 2], indices[q], indices[q + 2],
                                   indices[q + 3]});
        break;
    case kMeshTopologyTriangleStrip:
        ConvertStripToTriangleList(indices.data(), static_cast<uint32_t>(indices.size()), out);
        break;
    default:
        ErrorString("Failed getting triangles. Submesh topology is lines or points.");
        break;
    }
}

void Mesh::GetTriangles(uint32_t submesh, std::vector<uint32_t>& out) const
{
    out.clear();
    AppendTriangles(submesh, out);
}

void Mesh::GetAllTriangles(std::vector<uint32_t>& out) const
{
    out.clear();
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        AppendTriangles(s, out);
}

// ---- Collision ----

void* Mesh::GetSharedNxMesh(bool convex)
{
    void*& cached = convex ? m_SharedConvexMesh : m_SharedTriangleMesh;
    IPhysics* physics = GetIPhysics();
    if (cached == nullptr && physics != nullptr)
    {
        Matrix4x4f identity;
        identity.SetIdentity();
        cached = physics->CreatePhysicsMesh(*this, convex, identity, 0);
    }
    return cached;
}

void Mesh::ReleaseSharedPhysicsMeshes()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_SharedConvexMesh != nullptr)
            physics->ReleaseConvexMesh(static_cast<NxConvexMesh*>(m_SharedConvexMesh));
        if (m_SharedTriangleMesh != nullptr)
            physics->ReleaseTriangleMesh(static_cast<NxTriangleMesh*>(m_SharedTriangleMesh));
    }
    m_SharedConvexMesh = m_SharedTriangleMesh = nullptr;
}

void Mesh::TakeCookedCollisionData()
{
    IPhysics* physics = GetIPhysics();
    if (physics != nullptr)
    {
        if (m_CookedTriangleData != nullptr && m_SharedTriangleMesh == nullptr)
            m_SharedTriangleMesh = physics->CreateMeshFromStream(false, *m_CookedTriangleData);
        if (m_CookedConvexData != nullptr && m_SharedConvexMesh == nullptr)
            m_SharedConvexMesh = physics->CreateMeshFromStream(true, *m_CookedConvexData);
    }
    DeleteCookedCollisionData();
}

void Mesh::DeleteCookedCollisionData()
{
    IPhysics* physics = GetIPhysics();
    for (NxStream** data : {&m_CookedTriangleData, &m_CookedConvexData})
    {
        if (*data != nullptr && physics != nullptr)
            physics->DeleteStream(*data);
        *data = nullptr;
    }
}

// ---- After a read ----

void Mesh::MakeEmpty()
{
    VertexData empty;
    m_VertexData.Swap(empty);
    m_IndexBuffer.clear();
    m_SubMeshes.assign(1, SubMesh());
    m_Skin.clear();
    m_BindPose.clear();
    m_Shapes.Clear();
    m_BoneNameHashes.clear();
    m_LocalAABB = AABB();
    ClearSkinCache();
}

void Mesh::ValidateAfterRead()
{
    const char* fault = nullptr;
    const uint32_t vertexCount = GetVertexCount();
    if (m_DamagedWhenRead || m_VertexData.WasDamagedWhenRead())
        fault = "its vertex data does not match its layout";
    else if (m_IndexBuffer.size() % 2 != 0)
        fault = "its index buffer has an odd byte count";
    else if (!m_Skin.empty() && m_Skin.size() != vertexCount)
        fault = "its bone weights do not match its vertex count";
    else if (!m_Shapes.IsValid(vertexCount))
        fault = "its blend shapes reach outside its vertices";
    else
    {
        uint64_t expected = 0;
        for (const SubMesh& sub : m_SubMeshes)
        {
            if (sub.firstByte != expected || uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2 > m_IndexBuffer.size())
            {
                fault = "its submeshes reach outside its index buffer";
                break;
            }
            expected = uint64_t(sub.firstByte) + uint64_t(sub.indexCount) * 2;
        }
        for (size_t i = 0; fault == nullptr && i < m_IndexBuffer.size() / 2; ++i)
            if (ReadIndex(m_IndexBuffer, i) >= vertexCount)
                fault = "an index names no vertex";
    }
    m_DamagedWhenRead = fault != nullptr;
    if (fault == nullptr)
        return;
    ErrorString(std::string("The mesh '") + GetName() + "' is damaged (" + fault + "); it is loaded empty.",
                GetInstanceID());
    MakeEmpty();
}

VORNA_REGISTER_CLASS(Mesh, NamedObject, kConcrete, .onRegister = InstallMeshBatchingServices)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Mesh)
