// The record a device keeps for one mesh skinned on the GPU: the source layout and the destination buffer.
// Devices that skin on the GPU derive from it; the device operations forward to its own operations.
#pragma once

#include <cstdint>

class VBO;

struct GPUSkinningInfo
{
    virtual ~GPUSkinningInfo() = default;
    int32_t GetVertexCount() const { return m_VertexCount; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    int32_t GetStride() const { return m_Stride; }
    VBO* GetDestination() const { return m_Destination; }
    int32_t GetBonesPerVertex() const { return m_BonesPerVertex; }
    void SetVertexCount(int32_t count) { m_VertexCount = count; }
    void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    void SetStride(int32_t stride) { m_Stride = stride; }
    void SetDestination(VBO* destination) { m_Destination = destination; }
    void SetBonesPerVertex(int32_t bones) { m_BonesPerVertex = bones; }

    // Vertices: position, [normal], [tangent] packed at the stride; influences per vertex: 1 bone an int32
    // index, 2 bones two float weights then two int32 indices, 4 bones four weights then four indices.
    virtual void UpdateSourceData(const void* vertices, const void* boneInfluences, bool dirty) = 0;
    // One column-major 4 x 4 matrix per bone.
    virtual void UpdateBonePoses(int32_t boneCount, const float* poses) = 0;
    virtual void SkinOnGPU(bool lastThisFrame) = 0;

protected:
    int32_t m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int32_t m_Stride = 0;
    VBO* m_Destination = nullptr;
    int32_t m_BonesPerVertex = 4;
};
