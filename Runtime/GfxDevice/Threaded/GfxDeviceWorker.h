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
