// GfxDeviceWorker: the render-thread side of the threaded device. It owns the real device, reads commands
// from the client's stream one by one and executes them (GfxDeviceWorkerCommands.cpp), plays display
// lists, answers synchronous commands through a done semaphore and paces frames with a present semaphore.
// Threads: the worker thread runs ThreadMain; the client's thread calls the waits and queries.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/GfxDevice/Threaded/GfxCommands.h"
#include "Runtime/GfxDevice/MeshServices.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class GfxDevice;
class ThreadedDisplayList;

class GfxDeviceWorker
{
public:
    // mainStream: the client's queue (not owned); maximumDepth: display lists nested at most.
    GfxDeviceWorker(int32_t maximumDepth, StreamQueue* mainStream);
    // Joins a started thread, then destroys the real device on the calling thread.
    ~GfxDeviceWorker();
    GfxDeviceWorker(const GfxDeviceWorker&) = delete;
    GfxDeviceWorker& operator=(const GfxDeviceWorker&) = delete;

    // Creates the real device on this thread and, when asked, the worker thread; null without a device.
    GfxDevice* Startup(int32_t renderer, bool startThread);
    // Reads and executes one command of the stream.
    void RunCommand(StreamQueue& stream);
    // Plays a list on the calling thread (the client does not serialise).
    void CallDisplayListImmediate(ThreadedDisplayList* list);

    void SignalCallDone() { m_DoneSemaphore.Signal(); }
    void WaitCallDone() { m_DoneSemaphore.WaitForSignal(); }
    void SignalPresent(uint32_t index) { m_PresentSemaphores[index & 1].Signal(); }
    void WaitPresent(uint32_t index) { m_PresentSemaphores[index & 1].WaitForSignal(); }
    // Returns once the fence commands executed have reached the fence (polls every millisecond).
    void WaitForCPUFence(uint32_t fence);
    // The real device's statistics as last published by the synchronisation command.
    void GetFrameStats(GfxDeviceStats& out);

    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    bool IsThreadRunning() const { return m_Thread != nullptr; }
    // True once the quit command was executed (whoever drives RunCommand stops there).
    bool HasQuit() const { return m_Quit; }
    int32_t GetDisplayListDepth() const { return m_DisplayListDepth; }
    // True once a stream was found damaged or short; every later command of that stream is refused.
    bool HasStreamFailed() const { return m_StreamFailed.load(); }
    // The id of the last command executed (for the unhandled-command message).
    static int32_t GetLastCommand();
    // Answers a request whose reply travels back through the stream itself: reads the requester's chunk
    // size, then fills the blocks it reserved after it (length word stored last) while they come back
    // full, releasing each. No semaphore is posted: the requester polls.
    static void WriteReplyInPlace(StreamQueue& stream, const void* source, int32_t sourceSize);

private:
    static void* ThreadMain(void* worker);
    // Reads a data block of an upload: in place when at most half the stream or inside a display list,
    // else through the scratch buffer in chunks. Null when the stream ended early.
    const uint8_t* ReadBulkData(StreamQueue& stream, int32_t size);
    void PushDisplayList(ThreadedDisplayList* list);
    void PopDisplayList();
    // Logs a damaged or short stream; a display list being played is abandoned.
    void FailStream(int32_t command);
    bool ExecuteCommand(StreamQueue& stream, int32_t command);

public:
    // What a command's function is given (GfxDeviceWorkerCommands.cpp), and the functions by command id.
    struct CommandInput;
    using CommandFunction = bool (GfxDeviceWorker::*)(CommandInput& input);

private:
    static const CommandFunction* CommandTableStart();
    // One function a command kind (GfxDeviceWorkerCommands.cpp); false when the stream ended inside the
    // command or the command was not known.
    bool ExecuteInvalidateState(CommandInput& input);
    bool ExecuteSetDeviceHint(CommandInput& input);
    bool ExecuteClear(CommandInput& input);
    bool ExecuteSetFlag(CommandInput& input);
    bool ExecuteCreateBlendState(CommandInput& input);
    bool ExecuteCreateDepthState(CommandInput& input);
    bool ExecuteCreateStencilState(CommandInput& input);
    bool ExecuteCreateRasterState(CommandInput& input);
    bool ExecuteSetBlendState(CommandInput& input);
    bool ExecuteSetDepthState(CommandInput& input);
    bool ExecuteSetStencilState(CommandInput& input);
    bool ExecuteSetRasterState(CommandInput& input);
    bool ExecuteSetMatrix(CommandInput& input);
    bool ExecuteSetBuiltinScale(CommandInput& input);
    bool ExecuteSetWorldMatrixType(CommandInput& input);
    bool ExecuteSetFFLighting(CommandInput& input);
    bool ExecuteSetMaterial(CommandInput& input);
    bool ExecuteSetColorValue(CommandInput& input);
    bool ExecuteSetRect(CommandInput& input);
    bool ExecuteDisableScissor(CommandInput& input);
    bool ExecuteCreateTextureCombiners(CommandInput& input);
    bool ExecuteDeleteTextureCombiners(CommandInput& input);
    bool ExecuteSetTextureCombiners(CommandInput& input);
    bool ExecuteSetTexture(CommandInput& input);
    bool ExecuteSetTextureParams(CommandInput& input);
    bool ExecuteSetTextureTransform(CommandInput& input);
    bool ExecuteSetTextureName(CommandInput& input);
    bool ExecuteCreateGpuProgram(CommandInput& input);
    bool ExecuteSetShadersThreadable(CommandInput& input);
    bool ExecuteCreateShaderParameters(CommandInput& input);
    bool ExecuteDestroySubProgram(CommandInput& input);
    bool ExecuteDisableLights(CommandInput& input);
    bool ExecuteSetLight(CommandInput& input);
    bool ExecuteEnableFog(CommandInput& input);
    bool ExecuteDisableFog(CommandInput& input);
    bool ExecuteBeginSkinning(CommandInput& input);
    bool ExecuteSkinMesh(CommandInput& input);
    bool ExecuteEndSkinning(CommandInput& input);
    bool ExecuteBeginStaticBatching(CommandInput& input);
    bool ExecuteStaticBatchMesh(CommandInput& input);
    bool ExecuteEndStaticBatching(CommandInput& input);
    bool ExecuteBeginDynamicBatching(CommandInput& input);
    bool ExecuteDynamicBatchMesh(CommandInput& input);
    bool ExecuteDynamicBatchSprite(CommandInput& input);
    bool ExecuteEndDynamicBatching(CommandInput& input);
    bool ExecuteAddBatchingStats(CommandInput& input);
    bool ExecuteReservedTextureQuery(CommandInput& input);
    bool ExecuteReservedTextureWrite(CommandInput& input);
    bool ExecuteSetComputeBufferData(CommandInput& input);
    bool ExecuteGetComputeBufferData(CommandInput& input);
    bool ExecuteCopyComputeBufferCount(CommandInput& input);
    bool ExecuteSetRandomWriteTargetTexture(CommandInput& input);
    bool ExecuteSetRandomWriteTargetBuffer(CommandInput& input);
    bool ExecuteClearRandomWriteTargets(CommandInput& input);
    bool ExecuteCreateComputeProgram(CommandInput& input);
    bool ExecuteDestroyComputeProgram(CommandInput& input);
    bool ExecuteComputeConstantBuffers(CommandInput& input);
    bool ExecuteCreateComputeBuffer(CommandInput& input);
    bool ExecuteDestroyComputeBuffer(CommandInput& input);
    bool ExecuteUpdateComputeConstantBuffers(CommandInput& input);
    bool ExecuteUpdateComputeResources(CommandInput& input);
    bool ExecuteDispatchComputeProgram(CommandInput& input);
    bool ExecuteDrawNullGeometry(CommandInput& input);
    bool ExecuteDrawNullGeometryIndirect(CommandInput& input);
    bool ExecuteCreateRenderColorSurface(CommandInput& input);
    bool ExecuteCreateRenderDepthSurface(CommandInput& input);
    bool ExecuteDestroyOrDiscardRenderSurface(CommandInput& input);
    bool ExecuteResolveSurface(CommandInput& input);
    bool ExecuteSetSurfaceFlags(CommandInput& input);
    bool ExecuteGrabIntoRenderTexture(CommandInput& input);
    bool ExecuteSetRenderTargetsAnyFlags(CommandInput& input);
    bool ExecuteUploadTexture2D(CommandInput& input);
    bool ExecuteUploadTextureSubData2D(CommandInput& input);
    bool ExecuteUploadTextureCube(CommandInput& input);
    bool ExecuteUploadTexture3D(CommandInput& input);
    bool ExecuteDeleteTexture(CommandInput& input);
    bool ExecuteUpdateExternalTextureFromNative(CommandInput& input);
    bool ExecuteBeginFrame(CommandInput& input);
    bool ExecuteEndFrame(CommandInput& input);
    bool ExecutePresentFrame(CommandInput& input);
    bool ExecuteHandleInvalidState(CommandInput& input);
    bool ExecuteFinishRendering(CommandInput& input);
    bool ExecuteInsertCPUFence(CommandInput& input);
    bool ExecuteImmediateVector(CommandInput& input);
    bool ExecuteImmediateBegin(CommandInput& input);
    bool ExecuteImmediateEnd(CommandInput& input);
    bool ExecuteCaptureScreenshot(CommandInput& input);
    bool ExecuteReadbackImage(CommandInput& input);
    bool ExecuteResetFrameStats(CommandInput& input);
    bool ExecuteBeginFrameStats(CommandInput& input);
    bool ExecuteEndFrameStats(CommandInput& input);
    bool ExecuteSaveStats(CommandInput& input);
    bool ExecuteRestoreStats(CommandInput& input);
    bool ExecuteSynchronizeStats(CommandInput& input);
    bool ExecuteQueryCaps(CommandInput& input);
    bool ExecuteQuit(CommandInput& input);
    bool ExecuteVBOUploadVertexData(CommandInput& input);
    bool ExecuteVBOUploadIndexData(CommandInput& input);
    bool ExecuteVBODrawIndexRange(CommandInput& input);
    bool ExecuteVBODrawWithIndices(CommandInput& input);
    bool ExecuteDeleteGPUSkinningInfo(CommandInput& input);
    bool ExecuteSkinOnGPU(CommandInput& input);
    bool ExecuteUpdateSkinSourceData(CommandInput& input);
    bool ExecuteUpdateSkinBonePoses(CommandInput& input);
    bool ExecuteVBORecord(CommandInput& input);
    bool ExecuteVBOUnmapVertexStream(CommandInput& input);
    bool ExecuteVBOSetStreamMode(CommandInput& input);
    bool ExecuteVBOSetDynamicIndices(CommandInput& input);
    bool ExecuteDynVBOReleaseChunk(CommandInput& input);
    bool ExecuteDynVBODrawChunk(CommandInput& input);
    bool ExecuteDisplayListCall(CommandInput& input);
    bool ExecuteDisplayListEnd(CommandInput& input);
    bool ExecuteReleaseThreadOwnership(CommandInput& input);
    bool ExecuteAcquireThreadOwnership(CommandInput& input);
    bool ExecuteSetIntValue(CommandInput& input);
    bool ExecuteUnknown(CommandInput& input);

    int32_t m_DisplayListDepth = 0;
    int32_t m_MaximumDepth;
    std::unique_ptr<Thread> m_Thread;
    StreamQueue* m_CurrentStream;
    StreamQueue* m_MainStream;
    std::vector<std::unique_ptr<StreamQueue>> m_DisplayListReaders;
    std::vector<ThreadedDisplayList*> m_DisplayListStack; // each entry holds one reference
    std::vector<uint8_t> m_Scratch;
    // The CPU skinning batch the render thread runs itself: queued jobs keep the address of their record,
    // which a deque never moves; the destinations whose stream 0 is mapped until the batch ends.
    std::deque<CpuSkinningJob> m_SkinJobs;
    std::vector<VBO*> m_SkinDestinations;
    int m_SkinGroup = -1;
    Semaphore m_PresentSemaphores[2];
    Semaphore m_DoneSemaphore;
    std::atomic<int32_t> m_CPUFenceCount{0};
    Mutex m_StatsLock;
    GfxDeviceStats m_Stats; // guarded by m_StatsLock
    GfxDevice* m_RealDevice = nullptr;
    bool m_Quit = false;
    std::atomic<bool> m_StreamFailed{false};
};
