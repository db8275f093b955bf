// The client's proxies of real-device objects: each carries a slot for the real object, filled at once
// when the client forwards or by the render thread when it executes the creating command.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/RenderSurface.h"

// State records returned by the four state-creation operations: the description first (code that reads
// the description through the handle sees the same bytes as with a real device), then the real object.
// They live in the client's caches until the client goes; the real object is written once by whoever
// creates it.
struct ClientBlendState
{
    GfxBlendState description;
    const DeviceBlendState* real = nullptr;
};
struct ClientDepthState
{
    GfxDepthState description;
    const DeviceDepthState* real = nullptr;
};
struct ClientStencilState
{
    GfxStencilState description;
    const DeviceStencilState* real = nullptr;
};
struct ClientRasterState
{
    GfxRasterState description;
    const DeviceRasterState* real = nullptr;
};

// The client's TextureCombinersHandle: a copy of the stages and the real handle. Freed by the delete
// operation (by the render thread when the delete was recorded).
struct ClientTextureCombiners
{
    TextureCombinersHandle real;
    TexEnvCombiner* stages = nullptr; // owned, count entries
    int32_t count = 0;
};

// Load state of a client surface, kept while frame statistics run.
enum ClientSurfaceLoadState : int32_t
{
    kSurfaceContentsNotNeeded = 0,
    kSurfaceCleared = 1,
    kSurfaceDrawnInto = 2,
    kSurfaceLeftWithContents = 3,
};

// The client's RenderSurfaceHandle. The real surface is null until created and for the back-buffer
// records (the real device's own back buffer stands in for them).
struct ClientRenderSurface : RenderSurfaceBase
{
    RenderSurfaceHandle real;
    int32_t depthFormat = 0;
    int32_t loadState = kSurfaceContentsNotNeeded;
};

// Compute: the client's ComputeProgramHandle is the address of a cell that receives the real program, its
// ConstantBufferHandle the address of a record with the real buffer and the size. Freed by the destroy
// operations (by the render thread when the destroy was recorded).
struct ClientComputeProgram
{
    ComputeProgramHandle real = 0;
};
struct ClientConstantBuffer
{
    ConstantBufferHandle real = 0;
    int32_t size = 0;
};
// Lists of compute objects travel in tables of this many entries (the render thread's limit too).
constexpr int32_t kMaxComputeListEntries = 16;

// What the client hands out for a real device's GPU skinning record: the engine sets the layout on it; the
// client copies the layout to the real record before each operation that reads it, and sends the source
// data, poses and skinning through the device operations (its own operations do nothing).
struct ClientGPUSkinningInfo : GPUSkinningInfo
{
    explicit ClientGPUSkinningInfo(GPUSkinningInfo* realInfo) : real(realInfo) {}
    void UpdateSourceData(const void*, const void*, bool) override {}
    void UpdateBonePoses(int32_t, const float*) override {}
    void SkinOnGPU(bool) override {}
    // The layout the engine set on the wrapper, onto the real record.
    void PushLayout() const
    {
        real->SetVertexCount(GetVertexCount());
        real->SetChannelMask(GetChannelMask());
        real->SetStride(GetStride());
        real->SetBonesPerVertex(GetBonesPerVertex());
    }
    GPUSkinningInfo* real;
};
