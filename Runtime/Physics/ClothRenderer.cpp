// The cloth renderer: consuming simulation results, the upload into its vertex buffer, bounds and the
// pause while invisible.
//
// Rules kept: the renderer never draws more indices than it last uploaded.
#include "Runtime/Physics/ClothRenderer.h"

#include <algorithm>
#include <cstring>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Mesh/DrawingHelpers.h"
#include "Runtime/Physics/Cloth.h"
#include "Runtime/Serialize/BinaryTransfer.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Transform/Transform.h"

// Draws the cloth found on the same GameObject, with the cloth's counters deciding when work is
// due. A nonzero m_KitNumVertices marks a simulation result not yet consumed: ProcessClothData
// lets the cloth take it into its buffers, zeroes the counter and refits the bounds, and
// UploadVertexData then writes the drawn arrays into the vertex buffer. Render starts this path
// when a result is pending, a wanted channel is missing or the buffer was lost.
// UpdateTransformInfo starts its first half once, to have bounds before the first draw. The
// visibility callbacks add and remove one pause request on the cloth.
ClothRenderer::~ClothRenderer()
{
    // Without a graphics device there is nothing to hand the buffer back to, so only the pointer
    // is dropped.
    if (m_VBO != nullptr && IsGfxDevice())
        GetGfxDevice().DeleteVBO(m_VBO);
    m_VBO = nullptr;
}

void ClothRenderer::Reset()
{
    Renderer::Reset();
    m_PauseWhenNotVisible = true;
}

void ClothRenderer::AwakeAfterLoad(int awakeMode)
{
    Renderer::AwakeAfterLoad(awakeMode);
    // Awake can run more than once; the null test keeps the existing buffer.
    if (m_VBO == nullptr && IsGfxDevice())
    {
        m_VBO = GetGfxDevice().CreateVBO();
        m_VBO->SetStreamMode(0, kStreamModeDynamic);
        m_VBO->SetDynamicIndices(true);
        // With no channel counted as uploaded, the next Render that wants one fills the new
        // buffer.
        m_UploadedChannels = 0;
    }
    SetHasContent(true);
}

// Looked up on each call and not cached, so callers must handle null: there may be no GameObject
// or no cloth on it.
InteractiveCloth* ClothRenderer::FindCloth()
{
    GameObject* gameObject = GetGameObjectPtr();
    return gameObject != nullptr
               ? static_cast<InteractiveCloth*>(gameObject->QueryComponentByClassID(InteractiveCloth::kClassID))
               : nullptr;
}

void ClothRenderer::UpdateClothBounds(InteractiveCloth& cloth)
{
    const std::vector<Vector3f>& positions = *cloth.m_DrawnPositions;
    // The counter and the array are separate, so the smaller one limits the loop.
    const uint32_t n = std::min<uint32_t>(cloth.m_NumSimVertices, uint32_t(positions.size()));
    if (n > 0)
    {
        // Starting from the first vertex keeps the origin out of the box when the cloth is far
        // from it.
        MinMaxAABB box(positions[0], positions[0]);
        for (uint32_t i = 1; i < n; ++i)
            box.Encapsulate(positions[i]);
        m_ClothBounds = AABB(box);
    }
    else
        m_ClothBounds = AABB(Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    BoundsChanged();
    m_ClothBoundsDirty = false;
}

void ClothRenderer::ProcessClothData(InteractiveCloth& cloth)
{
    cloth.ProcessMeshForRenderer();
    // Must follow ProcessMeshForRenderer; zero tells Render that this result is consumed and need
    // not be processed again.
    cloth.m_KitNumVertices = 0;
    UpdateClothBounds(cloth);
}

void ClothRenderer::UploadVertexData(InteractiveCloth& cloth, uint32_t wanted)
{
    const size_t n = cloth.m_DrawnPositions->size();
    uint32_t offered = kVertexChannelMaskVertex | kVertexChannelMaskNormal | kVertexChannelMaskColor;
    // An optional channel is offered only with exactly one entry per drawn position, since the
    // copy loop below reads it with the vertex index.
    if (cloth.m_UV0.size() == n)
        offered |= kVertexChannelMaskTexCoord0;
    if (cloth.m_UV1.size() == n)
        offered |= kVertexChannelMaskTexCoord1;
    if (cloth.m_Tangents.size() == n)
        offered |= kVertexChannelMaskTangent;
    // Colour is always offered, so a missing or wrongly sized array is replaced by opaque white,
    // stored in the cloth itself.
    if (cloth.m_Colors.size() != n)
        cloth.m_Colors.assign(n, ColorRGBA32(255, 255, 255, 255));
    m_MissingChannels = wanted & ~offered;
    const uint32_t upload = wanted & offered;

    VertexUploadData data;
    uint32_t stride = 0;
    // Offsets grow in channel order. With position, normal and first UV of 12, 12 and 8 bytes,
    // they are 0, 12 and 24 and the stride is 32, so 100 vertices take 3200 bytes.
    for (int c = 0; c < kShaderChannelCount; ++c)
        if ((upload & (1u << c)) != 0)
        {
            ChannelInfo& info = data.channels[c];
            info.stream = 0;
            info.offset = uint8_t(stride);
            info.format = uint8_t(VertexChannelFormat(c));
            info.dimension = uint8_t(VertexChannelDimension(c));
            stride += uint32_t(VertexChannelByteSize(c));
        }
    data.streams[0].channelMask = upload;
    data.streams[0].stride = uint8_t(stride);
    data.vertexCount = int32_t(cloth.m_NumRenderVertices);
    data.bufferSize = int32_t(stride * cloth.m_NumRenderVertices);
    m_VBO->SetStreamMode(0, kStreamModeWritePersist);
    // Only layout, count and size are described here; the vertices themselves are written through
    // the mapping that follows.
    m_VBO->UploadVertexData(data);
    MappedVertexStream mapped;
    // On failure m_UploadedChannels and m_UploadedIndices keep their old values, which still bound
    // what Render draws.
    if (!m_VBO->MapVertexStream(mapped, 0))
        return;
    auto* out = static_cast<uint8_t*>(mapped.buffer);
    const uint32_t count = std::min<uint32_t>(cloth.m_NumRenderVertices, uint32_t(n));
    for (uint32_t i = 0; i < count; ++i)
    {
        // Writes fields back to back, so the order and sizes of the puts below must match the
        // offsets computed above; a new channel has to be added in both places.
        auto put = [&](const void* value, size_t size)
        {
            std::memcpy(out, value, size);
            out += size;
        };
        if ((upload & kVertexChannelMaskVertex) != 0)
            put(&(*cloth.m_DrawnPositions)[i], 12);
        if ((upload & kVertexChannelMaskNormal) != 0)
            put(&(*cloth.m_DrawnNormals)[i], 12);
        if ((upload & kVertexChannelMaskColor) != 0)
            put(&cloth.m_Colors[i], 4);
        if ((upload & kVertexChannelMaskTexCoord0) != 0)
            put(&cloth.m_UV0[i], 8);
        if ((upload & kVertexChannelMaskTexCoord1) != 0)
            put(&cloth.m_UV1[i], 8);
        if ((upload & kVertexChannelMaskTangent) != 0)
            put(&cloth.m_Tangents[i], 16);
    }
    m_VBO->UnmapVertexStream(0);
    m_UploadedChannels = upload;
    IndexUploadData indices;
    indices.indices = cloth.m_DrawnIndices->data();
    indices.count = int32_t(std::min<size_t>(cloth.m_NumRenderIndices, cloth.m_DrawnIndices->size()));
    m_VBO->UploadIndexData(indices);
    m_UploadedIndices = uint32_t(indices.count);
}

void ClothRenderer::Render(int, const VertexChannelBindings& channels)
{
    InteractiveCloth* cloth = FindCloth();
    // Zero simulated vertices alone is no reason to leave: a pending result may be about to supply
    // them.
    if (cloth == nullptr || (cloth->m_NumSimVertices == 0 && cloth->m_KitNumVertices == 0))
        return;
    if (m_VBO == nullptr)
    {
        if (!IsGfxDevice())
            return;
        m_VBO = GetGfxDevice().CreateVBO();
        m_VBO->SetDynamicIndices(true);
    }
    const uint32_t wanted = channels.sourceMask;
    // An upload replaces the channel set, so a later draw wanting fewer channels reuses the
    // buffer, while one wanting another channel uploads again.
    if ((wanted & ~m_UploadedChannels) != 0 || cloth->m_KitNumVertices != 0 || m_VBO->VertexBufferLost())
    {
        // Processing comes first because it may change the arrays and counts that the upload
        // reads.
        if (cloth->m_KitNumVertices != 0)
            ProcessClothData(*cloth);
        UploadVertexData(*cloth, wanted);
    }
    if (const CustomPropertyBlock* properties = GetCustomProperties())
        ApplyCustomPropertiesToDevice(*properties, GetGfxDevice());
    // Never more indices than the buffer was given (the counts differ while an upload failed to map).
    const uint32_t indices = std::min<uint32_t>(cloth->m_NumSimIndices, m_UploadedIndices);
    m_VBO->DrawIndexRange(channels, 0, indices, 0, 0, cloth->m_NumRenderVertices);
}

void ClothRenderer::UpdateTransformInfo()
{
    TransformInfo& info = m_TransformInfo;
    // The vertices are already in world space; applying the Transform as well would move them
    // twice.
    info.worldMatrix.SetIdentity();
    info.transformType = 0;
    info.invScale = 1.0f;
    // The flag starts true and is cleared by UpdateClothBounds, so later results reach the bounds
    // through Render.
    if (m_ClothBoundsDirty)
        if (InteractiveCloth* cloth = FindCloth())
            ProcessClothData(*cloth);
    info.worldAABB = m_ClothBounds;
    if (Transform* transform = GetTransform())
        TransformCenterExtentsAABB(m_ClothBounds, transform->GetInversePositionRotationMatrix(), info.localAABB);
    else
        info.localAABB = m_ClothBounds;
}

void ClothRenderer::BecameInvisible()
{
    Renderer::BecameInvisible();
    if (!m_PauseWhenNotVisible)
        return;
    if (InteractiveCloth* cloth = FindCloth())
    {
        // Remembers that one pause request is owed back, so BecameVisible releases exactly the one
        // made here.
        m_PausedByInvisibility = true;
        cloth->ChangePauseCount(true);
    }
}

void ClothRenderer::BecameVisible()
{
    Renderer::BecameVisible();
    // Tests the flag and not the setting, so switching m_PauseWhenNotVisible off while hidden
    // still gives the request back. Pauses requested by others remain counted.
    if (!m_PausedByInvisibility)
        return;
    m_PausedByInvisibility = false;
    if (InteractiveCloth* cloth = FindCloth())
        cloth->ChangePauseCount(false);
}

template <class TransferFunction>
void ClothRenderer::Transfer(TransferFunction& transfer)
{
    Renderer::Transfer(transfer);
    // Only the setting is serialized; buffer, bounds and pause state are rebuilt at run time.
    transfer.Transfer(m_PauseWhenNotVisible, "m_PauseWhenNotVisible");
}

VORNA_REGISTER_CLASS(ClothRenderer, Renderer, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(ClothRenderer)
