// Base behaviour of the graphics device interface: shared state, the default operations, the
// process-wide registry and the texture map.
//
// Rules kept: `RecreateAllBuffers` and `ApplyTextureBinding` do nothing of their device part while no device is
// registered; `CreateGpuProgram` of an unregistered device answers for its own renderer.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include <sparsehash/dense_hash_map>

#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/ShellServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderServices.h"
#include "Runtime/GfxDevice/TextureServices.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Memory/MemoryManager.h"
#include "Runtime/Threads/Thread.h"
#include "Platform/Host/SystemInfo.h"

namespace
{
// Shared by the Record methods below, whose base versions log it and change nothing.
const char* const kNoRecordingMessage = "GfxDevice does not support recording";

// Texture ids start after 10 so that the first one handed out is 11.
std::atomic<int32_t> gTextureIdCounter{10};
std::atomic<uint32_t> gComputeBufferIdCounter{0};
// Render-thread override: 0 automatic, 1 force, 2 forbid.
int32_t gThreadingOverride = 0;

// The device GetGfxDevice hands out. It may be the same object as gRealDevice, which is why
// CleanupGfxDevice compares the two before destroying anything.
GfxDevice* gMainDevice = nullptr;
// The device GetRealGfxDevice prefers; when it is null that function falls back to gMainDevice, so
// a set-up with only a main device works too.
GfxDevice* gRealDevice = nullptr;
// Holds the id of whichever thread last called SetRealGfxDevice or SetRenderThreadToCurrent.
ThreadID gRenderThread{};
int32_t gThreadingMode = kGfxThreadingNone;
// Indexed by renderer number and zero-initialised, so a renderer nobody registered reads as null.
// The size has to match the bound checked in RegisterGfxDeviceCreator.
GfxDeviceCreator gCreators[32] = {};

typedef google::dense_hash_map<int64_t, intptr_t> TextureIdMap;
// One map for all devices, made on first use. It is not tied to a device's lifetime: an entry
// stays until TextureIdMapRemove takes it out.
TextureIdMap* gTextureMap = nullptr;
std::mutex gTextureMapMutex;

// Takes gTextureMapMutex itself and releases it on return. std::mutex is not recursive, so the map
// functions below call this before they take the lock; calling it with the lock held would lock
// the same mutex twice. Because each of them calls it, the map can be used before any device is
// constructed.
void InitializeTextureIdMap()
{
    std::lock_guard<std::mutex> lock(gTextureMapMutex);
    if (gTextureMap)
        return;
    gTextureMap = new TextureIdMap();
    // dense_hash_map needs its empty key before the first insertion and its deleted key before the
    // first erase. Both are set under the lock, so no other caller can reach a half-prepared map.
    gTextureMap->set_empty_key(-1);
    gTextureMap->set_deleted_key(-2);
}

} // namespace

// Frees the shared static-batching index buffer (GfxDeviceBatching.cpp).
void ReleaseStaticBatchIndexBuffer();

// ---- Built-in values ---------------------------------------------------------------------------------

BuiltinShaderParamValues::BuiltinShaderParamValues()
{
    std::memset(vectors, 0, sizeof(vectors));
    std::memset(matrices, 0, sizeof(matrices));
    std::memset(scale, 0, sizeof(scale));
    // The eight light positions start as (1, 0, 0, 0). The loop relies on their indices being
    // consecutive from kShaderVecLight0Position.
    for (int i = 0; i < 8; ++i)
        vectors[kShaderVecLight0Position + i][0] = 1.0f;
}

void BuiltinShaderParamValues::SetVector(int index, float x, float y, float z, float w)
{
    vectors[index][0] = x;
    vectors[index][1] = y;
    vectors[index][2] = z;
    vectors[index][3] = w;
}

void BuiltinShaderParamValues::SetMatrix(int index, const float m[16])
{
    // The size comes from the destination because m is really a pointer, whose sizeof would not be
    // the 64 bytes of a matrix. As this is memcpy, m must not overlap the slot being written.
    std::memcpy(matrices[index], m, sizeof(matrices[index]));
}

// ---- Construction ------------------------------------------------------------------------------------

GfxDevice::GfxDevice()
{
    InitializeTextureIdMap();
    // All six stages start on the device's own default record, so GetBuiltinParamIndices gives a
    // usable pointer from construction on.
    for (int i = 0; i < 6; ++i)
        m_BuiltinParamIndices[i] = &m_DefaultBuiltinParamIndices;
    // The head is a sentinel that stands for no buffer. An empty list is the head pointing at
    // itself, so the walks end at once without a null test, and they never read the head's owner.
    m_BufferListHead = VORNA_NEW(VBOListLink, VORNA_MEMLABEL(GfxDevice));
    m_BufferListHead->next = m_BufferListHead;
    m_BufferListHead->prev = m_BufferListHead;
}

// Runs after the back end's own destructor, so buffers deleted there can still be unlinked from a
// live list.
GfxDevice::~GfxDevice()
{
    // Buffers still alive keep working as objects but are no longer reached by the walks.
    VBOListLink* link = m_BufferListHead->next;
    while (link != m_BufferListHead)
    {
        // The successor is read first because the next line wipes the way onward.
        VBOListLink* next = link->next;
        link->next = link->prev = nullptr;
        link = next;
    }
    // The head came from VORNA_NEW under this label, so it is destroyed by hand and freed under
    // the same label, not with delete.
    m_BufferListHead->~VBOListLink();
    FreeMemory(m_BufferListHead, VORNA_MEMLABEL(GfxDevice));
    m_BufferListHead = nullptr;
    ReleaseStaticBatchIndexBuffer();
}

// ---- Default operations ------------------------------------------------------------------------------

void GfxDevice::BeforePluginRender() { InvalidateState(); }
// A plugin may have changed graphics API state behind the device's back, so the state is
// invalidated again once it is done.
void GfxDevice::AfterPluginRender() { InvalidateState(); }
void GfxDevice::SetDeviceHint(int32_t value) { m_DeviceHint = value; }

void GfxDevice::SetProjectionFlipped(bool flipped)
{
    // The negations below act on the current matrix, so a repeated call with the same value would
    // undo the flip. This return prevents that.
    if (flipped == m_ProjectionFlipped)
        return;
    m_ProjectionFlipped = flipped;
    m_BuiltinParamValues.vectors[kShaderVecProjectionParams][0] = flipped ? -1.0f : 1.0f;
    float* proj = m_BuiltinParamValues.matrices[kShaderMatProj];
    proj[5] = -proj[5];
    proj[13] = -proj[13];
}

void GfxDevice::RecordSetBlendState(const DeviceBlendState*, const FloatPropertyRef&, const PropertySheet&)
{
    ErrorString(kNoRecordingMessage);
}

void GfxDevice::SetWorldMatrixAndType(const float m[16], int32_t transformType)
{
    SetWorldMatrix(m);
    // The low two bits are the scale kind and the bit of value 4 means mirrored: 5 gives kind 1
    // with mirroring, 2 gives kind 2 without. Higher bits are ignored.
    SetWorldMatrixType(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDevice::SetBuiltinScale(float s)
{
    // The scale travels in the fourth component: 2.0 is stored as (0, 0, 0, 2).
    m_BuiltinParamValues.scale[0] = 0.0f;
    m_BuiltinParamValues.scale[1] = 0.0f;
    m_BuiltinParamValues.scale[2] = 0.0f;
    m_BuiltinParamValues.scale[3] = s;
}

void GfxDevice::RecordSetMaterial(const VectorPropertyRef&, const VectorPropertyRef&, const VectorPropertyRef&,
                                  const VectorPropertyRef&, const FloatPropertyRef&, const PropertySheet&)
{
    ErrorString(kNoRecordingMessage);
}

void GfxDevice::RecordSetColor(const VectorPropertyRef&, const PropertySheet&) { ErrorString(kNoRecordingMessage); }

void GfxDevice::SetMaterialProperties(const MaterialPropertyBlock& block)
{
    // Both vectors are held by value and replaced together, so the values keep matching the
    // properties that describe them and nothing of an earlier block lingers.
    m_MaterialProperties = block.GetProperties();
    m_MaterialPropertyValues = block.GetValues();
}

GpuProgram* GfxDevice::CreateGpuProgram(const std::string& source, CreateGpuProgramOutput& output)
{
    // A device not registered yet answers for itself.
    const int32_t renderer = IsGfxDevice() ? GetRealGfxDevice().GetRenderer() : m_Renderer;
    return CreateGpuProgramFromText(source, output, renderer);
}

void GfxDevice::DestroyGpuProgram(GpuProgram* program) { delete program; }

void GfxDevice::SetConstantBufferInfo(int32_t, int32_t) {}

void GfxDevice::RecordEnableFog(int32_t, const FloatPropertyRef&, const FloatPropertyRef&, const FloatPropertyRef&,
                                const VectorPropertyRef&, const PropertySheet&)
{
    ErrorString(kNoRecordingMessage);
}

void GfxDevice::SetRenderTargetsWithFlags(int32_t count, RenderSurfaceHandle* colors, RenderSurfaceHandle depth,
                                          int32_t mipLevel, int32_t cubemapFace, uint32_t)
{
    // The flags are dropped here; a back end that honours them has to override this method.
    SetRenderTargets(count, colors, depth, mipLevel, cubemapFace);
}

void GfxDevice::ForgetActiveTargetContents() {}
void GfxDevice::ForgetSurfaceContents(RenderSurfaceHandle) {}
void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceHandle, RenderSurfaceHandle) {}
void GfxDevice::RegenerateSurfaceMips(RenderSurfaceHandle) {}
RenderSurfaceHandle GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColor; }
RenderSurfaceHandle GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepth; }
void GfxDevice::SetBackBufferColorSurface(RenderSurfaceHandle surface) { m_BackBufferColor = surface; }
void GfxDevice::SetBackBufferDepthSurface(RenderSurfaceHandle surface) { m_BackBufferDepth = surface; }

bool GfxDevice::IsRenderTargetConfigValid(int32_t width, int32_t height, int32_t, int32_t)
{
    // The limit is inclusive: with a maximum of 4096, a 4096 by 4096 target passes and 4097 by 16
    // does not. The formats play no part in this default answer.
    return width <= gGraphicsCaps.maxRenderTextureSize && height <= gGraphicsCaps.maxRenderTextureSize;
}

TextureID GfxDevice::CreateTextureID()
{
    // fetch_add returns the value before the addition, so 1 is added again to get this caller's
    // own id. The counter is global and atomic, so ids differ between threads and between devices.
    return TextureID(gTextureIdCounter.fetch_add(1, std::memory_order_seq_cst) + 1);
}

// Ids do not go back to the counter, so a freed id is not reissued short of the counter wrapping
// round.
void GfxDevice::FreeTextureID(TextureID) {}

intptr_t GfxDevice::CreateExternalTextureFromNative(intptr_t nativeTexture, int32_t, int32_t, int32_t)
{
    return nativeTexture;
}

void GfxDevice::UpdateExternalTextureFromNative(TextureID texture, intptr_t nativeTexture)
{
    // Replaces any record the id had before; the old record is not freed.
    TextureIdMapInsert(texture, nativeTexture);
}

GfxDevice::Int32Pair GfxDevice::ReservedTextureQuery(TextureID, int32_t, int32_t, int32_t, int32_t, int32_t)
{
    return Int32Pair{1, 1};
}

void GfxDevice::ReservedTextureWrite(TextureID, int32_t, int32_t, int32_t, const void*, int32_t, int32_t) {}
void GfxDevice::PresentFrameWithOptions(const PresentOptions*) { PresentFrame(); }
bool GfxDevice::HandleInvalidState() { return true; }
void GfxDevice::ReservedDirectCall() {}
uint32_t GfxDevice::InsertCPUFence() { return 0; }
uint32_t GfxDevice::GetNextCPUFence() { return 0; }
void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::AcquireThreadOwnership() {}
void GfxDevice::ReleaseThreadOwnership() {}
void GfxDevice::AfterDrawCall() {}
void GfxDevice::ReservedSyncCall(intptr_t) {}

void GfxDevice::ResetFrameStats() { m_Stats.ResetFrame(); }
void GfxDevice::BeginFrameStats() { m_Stats.BeginFrameStats(); }
void GfxDevice::EndFrameStats() { m_Stats.EndFrameStats(); }
// There is one saved slot, so a second save before RestoreStats replaces the first and the calls
// cannot be nested.
void GfxDevice::SaveStats() { m_Stats.CopyFrameStatsTo(m_SavedStats); }
void GfxDevice::RestoreStats() { m_SavedStats.CopyFrameStatsTo(m_Stats); }
void GfxDevice::SynchronizeStats() {}

int32_t GfxDevice::GetCurrentTargetWidth() const { return 0; }
int32_t GfxDevice::GetCurrentTargetHeight() const { return 0; }
void GfxDevice::ReservedNoOpA() {}
void GfxDevice::ReservedNoOpB() {}
int32_t GfxDevice::GetDefaultRTFormat() const { return 0; }
int32_t GfxDevice::GetDefaultHDRRTFormat() const { return 2; }
void* GfxDevice::GetNativeGfxDevice() { return nullptr; }
intptr_t GfxDevice::GetNativeTexturePointer(TextureID) { return 0; }

uint32_t GfxDevice::GetNativeTextureID(TextureID texture)
{
    // The mapped value is used as an address, and the name lies four bytes in. memcpy reads it
    // without knowing the record's type. An id that is not in the map gives 0.
    const intptr_t record = TextureIdMapQuery(texture);
    if (!record)
        return 0;
    int32_t name;
    std::memcpy(&name, reinterpret_cast<const char*>(record) + sizeof(int32_t), sizeof(name));
    return uint32_t(name);
}

void GfxDevice::IssuePluginEvent(int32_t eventId) { IssueNativePluginEvent(eventId); }

// The counter starts at 0, so the first id is 1.
uint32_t GfxDevice::CreateComputeBufferID() { return gComputeBufferIdCounter.fetch_add(1) + 1; }
void GfxDevice::FreeComputeBufferID(uint32_t) {}
void GfxDevice::SetComputeBufferData(uint32_t, const void*, int32_t) {}
void GfxDevice::GetComputeBufferData(uint32_t, void*, int32_t) {}
void GfxDevice::CopyComputeBufferCount(uint32_t, uint32_t, int32_t) {}
void GfxDevice::SetRandomWriteTargetTexture(int32_t, TextureID) {}
void GfxDevice::SetRandomWriteTargetBuffer(int32_t, uint32_t) {}
void GfxDevice::ClearRandomWriteTargets() {}
ComputeProgramHandle GfxDevice::CreateComputeProgram(const uint8_t*, int32_t) { return 0; }
void GfxDevice::DestroyComputeProgram(ComputeProgramHandle&) {}
void GfxDevice::CreateComputeConstantBuffers(int32_t, const uint32_t*, ConstantBufferHandle*) {}
void GfxDevice::DestroyComputeConstantBuffers(int32_t, ConstantBufferHandle*) {}
void GfxDevice::CreateComputeBuffer(uint32_t, int32_t, int32_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(uint32_t) {}
void GfxDevice::UpdateComputeConstantBuffers(int32_t, ConstantBufferHandle*, uint32_t, int32_t, const uint8_t*,
                                             const uint32_t*, const uint32_t*, const int32_t*)
{
}
void GfxDevice::UpdateComputeResources(int32_t, const TextureID*, const int32_t*, int32_t, const uint32_t*, int32_t,
                                       const uint32_t*, const int32_t*)
{
}
void GfxDevice::DispatchComputeProgram(ComputeProgramHandle&, int32_t, int32_t, int32_t) {}
void GfxDevice::DrawNullGeometry(int32_t, int32_t, int32_t) {}
void GfxDevice::DrawNullGeometryIndirect(int32_t, uint32_t, int32_t) {}
void GfxDevice::SetStereoTarget(int32_t) {}
intptr_t GfxDevice::ReservedQuery() { return 0; }
bool GfxDevice::SetCameraTargetIndex(int32_t) { return false; }

// ---- Buffer list -------------------------------------------------------------------------------------

void GfxDevice::LinkVBO(VBO* vbo) { vbo->m_ListLink.InsertAfter(*m_BufferListHead); }

void GfxDevice::UnlinkVBO(VBO* vbo) { vbo->m_ListLink.Unlink(); }

void GfxDevice::ForgetAllBuffers()
{
    // The step to the next link is taken after the call, so ForgetBuffers must not unlink or
    // delete its own buffer. The same holds for RecreateBuffers below.
    for (VBOListLink* link = m_BufferListHead->next; link != m_BufferListHead; link = link->next)
        link->owner->ForgetBuffers();
}

void GfxDevice::RecreateAllBuffers()
{
    for (VBOListLink* link = m_BufferListHead->next; link != m_BufferListHead; link = link->next)
        link->owner->RecreateBuffers();
    // The dynamic buffer belongs to the registered device, which need not be this one. The test
    // comes first because GetGfxDevice dereferences its pointer without looking.
    if (IsGfxDevice())
        GetGfxDevice().GetDynamicVBO().Recreate();
}

int GfxDevice::CountBuffersInList() const
{
    int count = 0;
    for (VBOListLink* link = m_BufferListHead->next; link != m_BufferListHead; link = link->next)
        ++count;
    return count;
}

void GfxDevice::ReloadResourcesOfKinds(uint32_t kinds)
{
    // A mask of 5 reloads textures, then render textures, and leaves the shaders alone; 0 does
    // nothing.
    if (kinds & kReloadTextures)
        ReloadAllTextures(true, true);
    if (kinds & kReloadShaders)
        ReloadAllMaterialShaders();
    if (kinds & kReloadRenderTextures)
        RecreateAllRenderTextures();
}

// ---- Free helpers ------------------------------------------------------------------------------------

void CalculateDeviceProjectionMatrix(float m[16], bool usesGLClipSpace, bool flipped)
{
    if (usesGLClipSpace)
        return;
    if (flipped)
    {
        // The matrix is stored column by column, so elements 1, 5, 9 and 13 form the y row.
        // Negating all four negates the clip-space y of whatever is transformed.
        m[1] = -m[1];
        m[5] = -m[5];
        m[9] = -m[9];
        m[13] = -m[13];
    }
    for (int column = 0; column < 4; ++column)
    {
        float* c = m + column * 4;
        // Maps clip z from the range -w to w onto 0 to w: with w = 2, z = -2 becomes 0, z = 0
        // becomes 1 and z = 2 stays 2. The w row is only read.
        c[2] = 0.5f * c[2] + 0.5f * c[3];
    }
}

void ApplyTextureBinding(int32_t unit, int32_t samplerUnit, const TextureBinding& binding)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetRealGfxDevice();
    const int dimension = binding.GetDimension();
    device.SetTexture(2, unit, samplerUnit, binding.texture, dimension, binding.mipBias);
    // Units from 8 up still get their texture and sampler, but no transform.
    if (unit >= 0 && unit < 8)
        device.SetTextureTransform(unit, dimension, binding.GetTexGenMode(), binding.IsIdentityMatrix(),
                                   binding.matrix);
}

// ---- Registry ----------------------------------------------------------------------------------------

GfxDevice& GetGfxDevice() { return *gMainDevice; }
GfxDevice& GetUncheckedGfxDevice() { return *gMainDevice; }
bool IsGfxDevice() { return gMainDevice != nullptr; }
void SetGfxDevice(GfxDevice* device) { gMainDevice = device; }
GfxDevice& GetRealGfxDevice() { return gRealDevice ? *gRealDevice : *gMainDevice; }

// pthread_t is an opaque type, so pthread_equal is the portable way to compare two of them.
bool IsRealGfxDeviceThreadOwner() { return pthread_equal(gRenderThread, Thread::CurrentThreadID()) != 0; }

void SetRealGfxDevice(GfxDevice* device)
{
    // The device held before is not destroyed here, and the thread is recorded even when device is
    // null.
    gRealDevice = device;
    gRenderThread = Thread::CurrentThreadID();
}

void SetRenderThreadToCurrent() { gRenderThread = Thread::CurrentThreadID(); }

void DestroyRealGfxDevice()
{
    if (!gRealDevice)
        return;
    // The virtual destructor runs the back end's part first. The global is cleared last, so
    // GetRealGfxDevice still finds this device during its destruction.
    gRealDevice->~GfxDevice();
    FreeMemory(gRealDevice, VORNA_MEMLABEL(GfxDevice));
    gRealDevice = nullptr;
}

void SetGfxThreadingMode(int32_t mode) { gThreadingMode = mode; }
int32_t GetGfxThreadingMode() { return gThreadingMode; }

void RegisterGfxDeviceCreator(int32_t renderer, GfxDeviceCreator creator)
{
    // A number outside 0 to 31 is silently ignored. Registering a renderer again replaces its
    // creator.
    if (renderer >= 0 && renderer < 32)
        gCreators[renderer] = creator;
}

GfxDevice* CreateRealGfxDevice(int32_t renderer)
{
    // Just these three renderers can be created here, whatever else has been registered.
    if (renderer != kGfxRendererOpenGLES20 && renderer != kGfxRendererOpenGLES30 && renderer != kGfxRendererMetal)
        return nullptr;
    GfxDeviceCreator creator = gCreators[renderer];
    return creator ? creator() : nullptr;
}


bool InitializeGfxDevice()
{
    gThreadingOverride = 0;
    // With the override at 0 the host decides: one processor gives false, several give the answer
    // of IsRenderThreadAllowed.
    const bool threaded =
        gThreadingOverride == 1 || (GetProcessorCount() > 1 && IsRenderThreadAllowed() && gThreadingOverride != 2);
    int32_t renderer;
    // A choice other than 2, 3 or 4 ends at the null renderer instead of failing here.
    switch (GetRendererChoice())
    {
    case 2:
        renderer = kGfxRendererOpenGLES20;
        break;
    case 3:
        renderer = kGfxRendererOpenGLES30;
        break;
    case 4:
        renderer = kGfxRendererMetal;
        break;
    default:
        renderer = kGfxRendererNull;
        break;
    }
    // The player always asks for the real device directly (bit 4); the render-thread client is not made.
    GfxDevice* device = CreateClientGfxDevice(renderer, (threaded ? 1u : 0u) | kGfxClientDirect);
    // A null device is registered as well, which leaves IsGfxDevice false and makes this function
    // return false.
    SetGfxDevice(device);
    gGraphicsCaps.SharedCapsPostInit();
    return device != nullptr;
}

void CleanupGfxDevice()
{
    GfxDevice* device = gMainDevice;
    // Cleared before destruction, so code run by the destructor that asks IsGfxDevice is told
    // there is none.
    gMainDevice = nullptr;
    // When main and real device are one object it is left to DestroyRealGfxDevice, or its
    // destructor would run twice. A separate main device goes first, while the real one still
    // exists.
    if (device && device != gRealDevice)
    {
        device->~GfxDevice();
        FreeMemory(device, VORNA_MEMLABEL(GfxDevice));
    }
    DestroyRealGfxDevice();
}

// ---- Texture map -------------------------------------------------------------------------------------

void TextureIdMapInsert(TextureID texture, intptr_t record)
{
    // -1 and -2 are the map's reserved keys; no id the device issues takes them.
    if (texture.m_ID == -1 || texture.m_ID == -2)
        return;
    InitializeTextureIdMap();
    std::lock_guard<std::mutex> lock(gTextureMapMutex);
    (*gTextureMap)[texture.m_ID] = record;
}

// Only the entry goes; the record it pointed to is not freed. Removing an id that is not in the
// map changes nothing.
void TextureIdMapRemove(TextureID texture)
{
    InitializeTextureIdMap();
    std::lock_guard<std::mutex> lock(gTextureMapMutex);
    if (texture.m_ID != -1 && texture.m_ID != -2)
        gTextureMap->erase(texture.m_ID);
}

intptr_t TextureIdMapQuery(TextureID texture)
{
    InitializeTextureIdMap();
    std::lock_guard<std::mutex> lock(gTextureMapMutex);
    // dense_hash_map must not be searched for its empty or deleted key, so these two ids are
    // answered before find.
    if (texture.m_ID == -1 || texture.m_ID == -2)
        return 0;
    TextureIdMap::const_iterator it = gTextureMap->find(texture.m_ID);
    // A stored 0 and an absent id give the same answer.
    return it == gTextureMap->end() ? 0 : it->second;
}
