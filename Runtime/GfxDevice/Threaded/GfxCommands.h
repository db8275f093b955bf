// The ids of the render-thread command stream: every command starts with one of them as an Int32,
// followed by its payload (GfxDeviceClient writes, GfxDeviceWorker reads; README.md has the layouts).
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Threads/CommandRingBuffer.h"

// The stream between the client and the worker is the core's ring (one writer thread, one reader thread),
// also used as the growable recording buffer of display lists and as the read-only view they replay from.
using StreamQueue = CommandRingBuffer;

enum GfxCommand : int32_t
{
    kGfxCmd_InvalidateState = 10001,
    kGfxCmd_SetDeviceHint = 10003,
    kGfxCmd_Clear = 10004,
    kGfxCmd_SetUserBackfaceMode = 10005,
    kGfxCmd_SetProjectionFlipped = 10006,
    kGfxCmd_CreateBlendState = 10008,
    kGfxCmd_CreateDepthState = 10009,
    kGfxCmd_CreateStencilState = 10010,
    kGfxCmd_CreateRasterState = 10011,
    kGfxCmd_SetBlendState = 10012,
    kGfxCmd_SetDepthState = 10013,
    kGfxCmd_SetStencilState = 10014,
    kGfxCmd_SetRasterState = 10015,
    kGfxCmd_SetSRGBWrite = 10016,
    kGfxCmd_SetWorldMatrix = 10017,
    kGfxCmd_SetViewMatrix = 10018,
    kGfxCmd_SetProjectionMatrix = 10019,
    kGfxCmd_SetBuiltinScale = 10020,
    kGfxCmd_SetWorldMatrixType = 10021,
    kGfxCmd_SetFFLighting = 10022,
    kGfxCmd_SetMaterial = 10023,
    kGfxCmd_SetColor = 10024,
    kGfxCmd_SetViewport = 10025,
    kGfxCmd_SetScissorRect = 10026,
    kGfxCmd_DisableScissor = 10027,
    kGfxCmd_CreateTextureCombiners = 10028,
    kGfxCmd_DeleteTextureCombiners = 10029,
    kGfxCmd_SetTextureCombiners = 10030,
    kGfxCmd_SetTexture = 10031,
    kGfxCmd_SetTextureParams = 10032,
    kGfxCmd_SetTextureTransform = 10033,
    kGfxCmd_SetTextureName = 10034,
    kGfxCmd_CreateGpuProgram = 10036,
    kGfxCmd_SetShadersThreadable = 10037,
    kGfxCmd_CreateShaderParameters = 10038,
    kGfxCmd_DestroySubProgram = 10039,
    kGfxCmd_DisableLights = 10041,
    kGfxCmd_SetLight = 10042,
    kGfxCmd_SetAmbient = 10043,
    kGfxCmd_EnableFog = 10044,
    kGfxCmd_DisableFog = 10045,
    kGfxCmd_BeginSkinning = 10046,
    kGfxCmd_SkinMesh = 10047,
    kGfxCmd_EndSkinning = 10048,
    kGfxCmd_BeginStaticBatching = 10049,
    kGfxCmd_StaticBatchMesh = 10050,
    kGfxCmd_EndStaticBatching = 10051,
    kGfxCmd_BeginDynamicBatching = 10052,
    kGfxCmd_DynamicBatchMesh = 10053,
    kGfxCmd_DynamicBatchSprite = 10054,
    kGfxCmd_EndDynamicBatching = 10055,
    kGfxCmd_AddBatchingStats = 10056,
    kGfxCmd_CreateRenderColorSurface = 10057,
    kGfxCmd_CreateRenderDepthSurface = 10058,
    kGfxCmd_DestroyRenderSurface = 10059,
    kGfxCmd_DiscardContents = 10060,
    kGfxCmd_SetRenderTargets = 10061,
    kGfxCmd_SetRenderTargetsWithFlags = 10062,
    kGfxCmd_ResolveColorSurface = 10063,
    kGfxCmd_ResolveDepthIntoTexture = 10064,
    kGfxCmd_SetSurfaceFlags = 10065,
    kGfxCmd_UploadTexture2D = 10066,
    kGfxCmd_UploadTextureSubData2D = 10067,
    kGfxCmd_UploadTextureCube = 10068,
    kGfxCmd_UploadTexture3D = 10069,
    kGfxCmd_DeleteTexture = 10070,
    kGfxCmd_ReservedTextureQuery = 10071,
    kGfxCmd_ReservedTextureWrite = 10072,
    kGfxCmd_BeginFrame = 10073,
    kGfxCmd_EndFrame = 10074,
    kGfxCmd_PresentFrame = 10075,
    kGfxCmd_HandleInvalidState = 10076,
    kGfxCmd_FinishRendering = 10077,
    kGfxCmd_InsertCPUFence = 10078,
    kGfxCmd_ImmediateVertex = 10079,
    kGfxCmd_ImmediateNormal = 10080,
    kGfxCmd_ImmediateColor = 10081,
    kGfxCmd_ImmediateTexCoordAll = 10082,
    kGfxCmd_ImmediateTexCoord = 10083,
    kGfxCmd_ImmediateBegin = 10084,
    kGfxCmd_ImmediateEnd = 10085,
    kGfxCmd_CaptureScreenshot = 10086,
    kGfxCmd_ReadbackImage = 10087,
    kGfxCmd_GrabIntoRenderTexture = 10088,
    kGfxCmd_ResetFrameStats = 10090,
    kGfxCmd_BeginFrameStats = 10091,
    kGfxCmd_EndFrameStats = 10092,
    kGfxCmd_SaveStats = 10093,
    kGfxCmd_RestoreStats = 10094,
    kGfxCmd_SynchronizeStats = 10095,
    kGfxCmd_SetWireframe = 10097,
    kGfxCmd_Quit = 10099,
    kGfxCmd_VBO_UploadVertexData = 10100,
    kGfxCmd_VBO_UploadIndexData = 10101,
    kGfxCmd_VBO_DrawIndexRange = 10102,
    kGfxCmd_VBO_DrawWithIndices = 10103,
    kGfxCmd_VBO_RecreateBuffers = 10104,
    kGfxCmd_VBO_UnmapVertexStream = 10105,
    kGfxCmd_VBO_SetStreamMode = 10107,
    kGfxCmd_VBO_SetDynamicIndices = 10108,
    kGfxCmd_VBO_Create = 10113,
    kGfxCmd_VBO_Delete = 10114,
    kGfxCmd_VBO_MarkAsSkinningTarget = 10115,
    kGfxCmd_DynVBO_ReleaseChunk = 10116,
    kGfxCmd_DynVBO_DrawChunk = 10117,
    kGfxCmd_DisplayList_Call = 10118,
    kGfxCmd_DisplayList_End = 10119,
    kGfxCmd_AcquireThreadOwnership = 10126,
    kGfxCmd_ReleaseThreadOwnership = 10127,
    kGfxCmd_IssuePluginEvent = 10137,
    kGfxCmd_SetComputeBufferData = 10138,
    kGfxCmd_GetComputeBufferData = 10139,
    kGfxCmd_CopyComputeBufferCount = 10140,
    kGfxCmd_SetRandomWriteTargetTexture = 10141,
    kGfxCmd_SetRandomWriteTargetBuffer = 10142,
    kGfxCmd_ClearRandomWriteTargets = 10143,
    kGfxCmd_CreateComputeProgram = 10144,
    kGfxCmd_DestroyComputeProgram = 10145,
    kGfxCmd_CreateComputeConstantBuffers = 10146,
    kGfxCmd_DestroyComputeConstantBuffers = 10147,
    kGfxCmd_CreateComputeBuffer = 10148,
    kGfxCmd_DestroyComputeBuffer = 10149,
    kGfxCmd_UpdateComputeConstantBuffers = 10150,
    kGfxCmd_UpdateComputeResources = 10151,
    kGfxCmd_DispatchComputeProgram = 10152,
    kGfxCmd_DrawNullGeometry = 10153,
    kGfxCmd_DrawNullGeometryIndirect = 10154,
    kGfxCmd_QueryCaps = 10155, // a client without a worker asks its reader for the capability record
    kGfxCmd_DeleteGPUSkinningInfo = 10157,
    kGfxCmd_SkinOnGPU = 10158,
    kGfxCmd_UpdateSkinSourceData = 10159,
    kGfxCmd_UpdateSkinBonePoses = 10160,
    kGfxCmd_SetStereoTarget = 10162,
    kGfxCmd_SetCameraTargetIndex = 10163,
    kGfxCmd_UpdateExternalTextureFromNative = 10164,
};

// Streamed blocks are cut into chunks of this many bytes.
constexpr int32_t kGfxStreamChunkSize = 4096;
// The reply blocks of the capability query hold this many bytes each.
constexpr int32_t kGfxReplyChunkSize = 16384;

// Payload blocks of the commands whose layout is more than a row of Int32 values; the client writes them
// whole and the worker reads them with the same size and alignment (8 where they hold a pointer or a
// TextureID, else 4).
struct GfxCmdClear
{
    uint32_t clearFlags;
    float color[4];
    float depth;
    int32_t stencil;
};
struct GfxCmdRect
{
    int32_t x, y, width, height;
};
struct GfxCmdFFLighting
{
    uint8_t lightingOn, separateSpecular, padding[2];
    int32_t colorMaterial;
};
struct GfxCmdMaterial
{
    float ambient[4], diffuse[4], specular[4], emissive[4];
    float shininess;
};
struct GfxCmdWorldMatrixType
{
    int32_t scaleKind, mirrored;
};
struct GfxCmdSetTexture
{
    int32_t shaderType, unit, samplerUnit, padding;
    TextureID texture;
    int32_t dimension;
    float mipBias;
};
struct GfxCmdSetTextureParams
{
    TextureID texture;
    int32_t dimension, filterMode, wrapMode, anisoLevel;
    uint8_t hasMipMaps, padding[3];
    int32_t colorSpace;
};
struct GfxCmdSetTextureTransform
{
    int32_t unit, dimension, texGenMode;
    uint8_t identity, padding[3];
    float matrix[16];
};
struct GfxCmdSetTextureName
{
    TextureID texture;
    int32_t length; // name length + 1 (the terminating zero travels too)
    int32_t padding;
};
struct GfxCmdCreateTextureCombiners
{
    int32_t count;
    uint8_t usesVertexColorOrLighting, separateSpecular, padding[2];
};
struct GfxCmdCreateColorSurface
{
    TextureID texture;
    int32_t width, height, samples, depth, dimension, format;
    uint32_t createFlags;
    int32_t padding;
};
struct GfxCmdCreateDepthSurface
{
    TextureID texture;
    int32_t width, height, samples, dimension, depthFormat;
    uint32_t createFlags;
};
struct ClientRenderSurface;
struct GfxCmdSetRenderTargets
{
    ClientRenderSurface* colors[4];
    ClientRenderSurface* depth;
    int32_t count, mipLevel, cubemapFace, padding;
};
struct GfxCmdUploadTexture2D
{
    TextureID texture;
    int32_t dimension, dataSize, width, height, format, mipCount;
    uint32_t uploadFlags;
    int32_t skipMipLevels, usageMode, colorSpace;
};
struct GfxCmdUploadTextureSubData2D
{
    TextureID texture;
    int32_t dataSize, mipLevel, x, y, width, height, format, colorSpace;
};
struct GfxCmdUploadTextureCube
{
    TextureID texture;
    int32_t dataSize, faceDataSize, size, format, mipCount;
    uint32_t uploadFlags;
    int32_t colorSpace, padding;
};
struct GfxCmdUploadTexture3D
{
    TextureID texture;
    int32_t dataSize, width, height, depth, format, mipCount;
    uint32_t uploadFlags;
    int32_t padding;
};
class GpuProgram;
class GpuProgramParameterSet;
struct CreateGpuProgramOutput;
namespace Velquin
{
class SubProgram;
}
// The caller waits while the render thread builds the program, so the text and output stay valid.
struct GfxCmdCreateGpuProgram
{
    const char* source;
    CreateGpuProgramOutput* output;
    GpuProgram** result;
};
// Followed, for each stage in order with a size above 0, by that many bytes of parameter values.
struct GfxCmdSetShaders
{
    GpuProgram* programs[6];
    const GpuProgramParameterSet* params[6];
    int32_t sizes[6];
};
struct GfxCmdCreateShaderParameters
{
    Velquin::SubProgram* program;
    int32_t fogMode, padding;
};
struct GfxCmdPresentFrame
{
    uint8_t newFrame, hasOptions, padding[2];
    int32_t presentCount;
};
struct GfxCmdCaptureScreenshot
{
    int32_t left, bottom, width, height;
    uint8_t* destination;
    bool* result;
};
struct GfxCmdReadbackImage
{
    ImageReference* image;
    int32_t left, bottom, width, height, destX, destY;
    bool* result;
};
class VBO;
struct GfxCmdDrawIndexRange
{
    VBO** cell;
    VertexChannelBindings bindings;
    uint32_t firstIndexByte, indexCount, topology, firstVertex, vertexCount;
};
struct GfxCmdDrawWithIndices
{
    VBO** cell;
    VertexChannelBindings bindings;
    uint32_t indexCount, topology, vertexRangeBegin, vertexRangeEnd, drawVertexCount;
};
struct GfxCmdVertexStream
{
    VBO** cell;
    uint32_t stream, value; // the byte count (10105) or the mode (10107)
};
struct GfxCmdDynamicIndices
{
    VBO** cell;
    int32_t dynamic, padding;
};
// Surfaces travel as the client's records; the render thread reads their real surfaces.
struct ClientRenderSurface;
struct GfxCmdSurfacePair
{
    ClientRenderSurface* first;
    ClientRenderSurface* second;
};
struct GfxCmdSurfaceFlags
{
    ClientRenderSurface* surface;
    uint32_t flags, keepMask;
};
struct GfxCmdGrabIntoRenderTexture
{
    ClientRenderSurface* source;
    ClientRenderSurface* destination;
    int32_t x, y, width, height;
};
struct GfxCmdReleaseChunk
{
    uint32_t channelMask, stride, vertexCount, indexCount, renderMode;
};
// Batching: the caller's vertex, index and sprite data travel by pointer and must stay valid until the
// render thread has run the command (the batch's end, or a FinishRendering, is the caller's sign).
struct GfxCmdBeginStaticBatching
{
    VertexChannelBindings bindings;
    int32_t primitiveType;
};
struct GfxCmdStaticBatchMesh
{
    uint32_t firstVertex, vertexCount;
    IndexBufferData indices;
    uint32_t firstIndexByte, indexCount;
};
struct GfxCmdEndStaticBatching
{
    VBO** cell;
    float matrix[16];
    int32_t transformType;
    uint32_t sourceChannels;
};
struct GfxCmdBeginDynamicBatching
{
    VertexChannelBindings bindings;
    uint32_t channelMask, padding;
    uint64_t maxVertices;
    uint64_t maxIndices; // low 32 bits
    int32_t primitiveType, padding2;
};
struct GfxCmdDynamicBatchMesh
{
    float matrix[16];
    VertexBufferData vertices;
    uint32_t firstVertex, vertexCount;
    IndexBufferData indices;
    uint32_t firstIndexByte, indexCount;
};
struct GfxCmdDynamicBatchSprite
{
    float matrix[16];
    const void* vertices;
    uint32_t vertexCount, padding;
    const uint16_t* indices;
    uint32_t indexCount;
    uint32_t color; // packed RGBA, 8 bits each
};
struct GfxCmdBatchingStats
{
    int32_t triangles, vertices, calls;
};
// The answer pair travels back through `result`, which the caller presets to (1, 1).
struct GfxCmdReservedTextureQuery
{
    TextureID texture;
    int32_t arguments[5], padding;
    int32_t* result;
};
struct GfxCmdReservedTextureWrite
{
    TextureID texture;
    int32_t first, second, third, dataSize, last, padding;
};
static_assert(sizeof(GfxCmdClear) == 28 && sizeof(GfxCmdSetTexture) == 32 && sizeof(GfxCmdSetTextureParams) == 32 &&
                  sizeof(GfxCmdSetTextureTransform) == 80 && sizeof(GfxCmdSetTextureName) == 16 &&
                  sizeof(GfxCmdCreateColorSurface) == 40 && sizeof(GfxCmdCreateDepthSurface) == 32 &&
                  sizeof(GfxCmdSetRenderTargets) == 56 && sizeof(GfxCmdUploadTexture2D) == 48 &&
                  sizeof(GfxCmdUploadTextureSubData2D) == 40 && sizeof(GfxCmdReleaseChunk) == 20 &&
                  sizeof(GfxCmdMaterial) == 68 && sizeof(GfxFogParams) == 32 &&
                  sizeof(GfxCmdUploadTextureCube) == 40 && sizeof(GfxCmdUploadTexture3D) == 40 &&
                  sizeof(GfxCmdCreateGpuProgram) == 24 && sizeof(GfxCmdSetShaders) == 120 &&
                  sizeof(GfxCmdCreateShaderParameters) == 16 && sizeof(GfxCmdSurfacePair) == 16 &&
                  sizeof(GfxCmdSurfaceFlags) == 16 && sizeof(GfxCmdGrabIntoRenderTexture) == 32 &&
                  sizeof(GfxCmdBeginStaticBatching) == 44 && sizeof(GfxCmdStaticBatchMesh) == 32 &&
                  sizeof(GfxCmdEndStaticBatching) == 80 && sizeof(GfxCmdBeginDynamicBatching) == 72 &&
                  sizeof(GfxCmdDynamicBatchMesh) == 184 && sizeof(GfxCmdDynamicBatchSprite) == 96 &&
                  sizeof(GfxCmdBatchingStats) == 12 && sizeof(GfxCmdReservedTextureQuery) == 40 &&
                  sizeof(GfxCmdReservedTextureWrite) == 32 && sizeof(CpuSkinningJob) == 120,
              "payload blocks keep the stream's layout");

// Alignment of a payload item in the stream.
template <class T>
constexpr int32_t GfxStreamAlignment()
{
    return alignof(T) >= 8 ? 8 : (alignof(T) <= 1 && sizeof(T) == 1 ? 1 : 4);
}
