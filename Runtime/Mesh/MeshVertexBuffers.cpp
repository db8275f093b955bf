// The mesh's shared vertex buffer: created and filled at the first draw after a change, refilled only when
// something changed or new channels are wanted, deleted when the indices are gone; the upload after load,
// which lets a mesh that scripts may not read give up its CPU copies.
#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Mesh/Mesh.h"

namespace
{
// The channel and stream tables are copied by value, with sizes taken from the destination, so
// both structures must declare arrays of the same length. The vertex bytes go by pointer and must
// stay in place during the call.
void Upload(VBO& buffer, const VertexBufferData& vertices)
{
    VertexUploadData data;
    std::memcpy(data.channels, vertices.channels, sizeof(data.channels));
    std::memcpy(data.streams, vertices.streams, sizeof(data.streams));
    data.buffer = vertices.buffer;
    data.bufferSize = vertices.bufferSize;
    data.vertexCount = vertices.vertexCount;
    buffer.UploadVertexData(data);
}

void Upload(VBO& buffer, const IndexBufferData& indices)
{
    // Only the pointer and the count are handed on; hasTopologies stays with the caller.
    IndexUploadData data;
    data.indices = static_cast<const uint16_t*>(indices.indices);
    data.count = indices.count;
    buffer.UploadIndexData(data);
}
} // namespace

void Mesh::AddDefaultColorsIfNeeded(uint32_t wantedChannels)
{
    if (m_VertexData.GetData() == nullptr || !(wantedChannels & kVertexChannelMaskColor) ||
        IsAvailable(kShaderChannelColor))
        return;
    // Formatting comes first because it gives the layout its colour channel; the fill then covers
    // that channel for every vertex, from 0 to the vertex count.
    FormatVertices(GetVertexCount(), GetAvailableChannels() | kVertexChannelMaskColor);
    InitChannelsToDefault(0, GetVertexCount(), kVertexChannelMaskColor);
}

void Mesh::GetVertexBufferData(VertexBufferData& out, uint32_t wantedChannels)
{
    // This must precede the copies below: reformatting the vertices can change the tables, the
    // data pointer and the size.
    AddDefaultColorsIfNeeded(wantedChannels);
    std::memcpy(out.channels, m_VertexData.GetChannels(), sizeof(out.channels));
    std::memcpy(out.streams, m_VertexData.GetStreams(), sizeof(out.streams));
    // A shader that reads the second texture coordinate of a mesh with only the first reads the first.
    ChannelInfo& uv0 = out.channels[kShaderChannelTexCoord0];
    ChannelInfo& uv1 = out.channels[kShaderChannelTexCoord1];
    if (uv0.IsValid() && !uv1.IsValid())
    {
        // The alias exists only in out, so the mesh keeps its own layout and no vertex data is
        // duplicated. The stream's mask gains the bit to agree with the channel table.
        uv1 = uv0;
        out.streams[uv0.stream].channelMask |= kVertexChannelMaskTexCoord1;
    }
    out.buffer = m_VertexData.GetData();
    out.bufferSize = static_cast<int32_t>(m_VertexData.GetDataSize());
    out.vertexCount = static_cast<int32_t>(GetVertexCount());
}

void Mesh::GetIndexBufferData(IndexBufferData& out) const
{
    out.indices = m_IndexBuffer.empty() ? nullptr : m_IndexBuffer.data();
    // The index buffer is a byte vector of 16-bit indices: 12 bytes give a count of 6.
    out.count = static_cast<int32_t>(m_IndexBuffer.size() / 2);
    out.hasTopologies = 0;
    // One bit per topology in use: submeshes of topologies 0 and 3 give 1 | 8 = 9. The range test
    // keeps the shift inside 32 bits.
    for (const SubMesh& sub : m_SubMeshes)
        if (sub.topology >= 0 && sub.topology < 32)
            out.hasTopologies |= 1u << sub.topology;
}

VBO* Mesh::GetSharedVBO(uint32_t wantedChannels)
{
    // Such a mesh may have dropped its CPU copies in `UploadMeshData`. The buffer is returned as
    // it is, since an update could find the index buffer empty and delete it.
    if (!m_IsReadable && !m_KeepVertices && m_VBO != nullptr)
        return m_VBO;
    if (m_IsDynamic && m_VBO != nullptr && m_VBO->VertexBufferLost())
        m_VerticesDirty = true;
    const uint32_t channels = wantedChannels != 0 ? wantedChannels : uint32_t(kVertexChannelMaskVertex);
    if ((channels & ~m_ChannelsInVBO) != 0 || m_VerticesDirty || m_IndicesDirty)
        UpdateSharedVBO(channels);
    return m_VBO;
}

void Mesh::UpdateSharedVBO(uint32_t wantedChannels)
{
    // The dirty flags stay set here, so a later call with a device still uploads.
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    if (m_IndexBuffer.empty())
    {
        if (m_VBO != nullptr)
            device.DeleteVBO(m_VBO);
        m_VBO = nullptr;
        return;
    }
    if (m_VBO == nullptr)
        m_VBO = device.CreateVBO();
    if (m_VBO == nullptr)
        return;
    // Channels accumulate: with mask 3 in the buffer and 5 wanted, the upload asks for 7, so
    // earlier users keep theirs.
    const uint32_t channels = wantedChannels | m_ChannelsInVBO;
    if (m_VerticesDirty || channels != m_ChannelsInVBO)
    {
        if (m_IsDynamic)
            m_VBO->SetStreamMode(0, kStreamModeDynamic);
        VertexBufferData vertices;
        GetVertexBufferData(vertices, channels);
        Upload(*m_VBO, vertices);
    }
    if (m_IndicesDirty)
    {
        if (m_IsDynamic)
            m_VBO->SetDynamicIndices(true);
        IndexBufferData indices;
        GetIndexBufferData(indices);
        Upload(*m_VBO, indices);
    }
    m_VerticesDirty = m_IndicesDirty = false;
    // Records what was asked for, even channels the mesh lacks; otherwise the same request would
    // upload again at each call.
    m_ChannelsInVBO = channels;
}

bool Mesh::CopyToVBO(uint32_t wantedChannels, VBO& buffer)
{
    // Without indices the caller's buffer is left untouched. The shared buffer, its dirty flags
    // and its channel record don't change in either case.
    if (m_IndexBuffer.empty())
        return false;
    VertexBufferData vertices;
    GetVertexBufferData(vertices, wantedChannels);
    Upload(buffer, vertices);
    IndexBufferData indices;
    GetIndexBufferData(indices);
    Upload(buffer, indices);
    return true;
}

void Mesh::UploadMeshData(bool markNotReadable)
{
    if (markNotReadable)
        m_IsReadable = false;
    ClearSkinCache();
    RefreshVertexLayout();
    if (!m_Skin.empty())
        return; // its renderer uploads through a buffer of its own
    if (m_IsReadable)
    {
        UpdateSharedVBO(GetAvailableChannels());
        return;
    }
    // Colours are requested now because default ones can't be made once the vertices are gone:
    // `AddDefaultColorsIfNeeded` returns on null data.
    UpdateSharedVBO(GetAvailableChannels() | (m_KeepVertices ? 0u : uint32_t(kVertexChannelMaskColor)));
    if (!m_KeepVertices && m_VBO != nullptr && !m_VBO->NeedsSourceVertices())
    {
        // The render thread may still be reading the CPU copy, so the wait must come before the
        // release.
        WaitOnRenderThreadUse();
        m_VertexData.Deallocate();
        m_VBO->ReleaseCPUCopy();
    }
    if (!m_KeepIndices && m_VBO != nullptr && !m_VBO->NeedsSourceIndices())
    {
        WaitOnRenderThreadUse();
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
        std::vector<uint8_t>().swap(m_IndexBuffer);
    }
}
