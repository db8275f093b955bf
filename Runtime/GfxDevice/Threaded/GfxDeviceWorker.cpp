// The worker's life: start-up of the real device and the thread, the command loop, display-list
// playback, the waits the client uses and the statistics copy.
//
// Rules kept: the worker releases after every command it ran from the ring (a reader that releases rarely would hold
// the writer); every payload read is bounded by the stream: a list ending inside a command, an end-of-list outside a
// list, a name without its zero or an unknown id is reported ("Gfx command stream is damaged or short (command: %d,
// last command: %d)" or "Gfx command not handled: %d (Last command: %d)") and the list abandoned (the command bodies'
// own refusals are GfxDeviceWorkerCommands.cpp's). Quit gives the API context up so the destroying thread can free
// the device's objects. `WriteReplyInPlace` follows a full block with one more, empty when nothing is left.
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/GfxDevice/GfxThreadableDevice.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/Log/Log.h"

namespace
{
// Written by whichever thread executes commands; only the unhandled-command message reads it.
std::atomic<int32_t> gLastCommand{0};
} // namespace

int32_t GfxDeviceWorker::GetLastCommand() { return gLastCommand.load(); }

GfxDeviceWorker::GfxDeviceWorker(int32_t maximumDepth, StreamQueue* mainStream)
    : m_MaximumDepth(maximumDepth), m_CurrentStream(mainStream), m_MainStream(mainStream)
{
    for (int32_t i = 0; i < maximumDepth; ++i)
        m_DisplayListReaders.emplace_back(new StreamQueue());
    m_DisplayListStack.assign(size_t(maximumDepth), nullptr);
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_Thread != nullptr)
    {
        m_Thread->WaitForExit(true);
        m_Thread.reset();
    }
    SetRenderThreadToCurrent();
    if (m_RealDevice != nullptr)
    {
        // The context comes back to this thread so that the device can free its API objects.
        m_RealDevice->AcquireThreadOwnership();
        SetRealGfxDevice(m_RealDevice);
        DestroyRealGfxDevice();
    }
    for (ThreadedDisplayList*& list : m_DisplayListStack)
        if (list != nullptr)
        {
            list->Release();
            list = nullptr;
        }
}

GfxDevice* GfxDeviceWorker::Startup(int32_t renderer, bool startThread)
{
    GfxDevice* device = CreateRealGfxDevice(renderer);
    if (device == nullptr)
        return nullptr;
    m_RealDevice = device;
    SetRealGfxDevice(device);
    if (startThread)
    {
        m_Thread.reset(new Thread());
        m_Thread->SetName("VornaGfxDeviceWorker");
        device->ReleaseThreadOwnership();
        m_Thread->Run(&GfxDeviceWorker::ThreadMain, this);
        m_Thread->SetPriority(kNormalPriority);
    }
    return device;
}

void* GfxDeviceWorker::ThreadMain(void* data)
{
    auto* worker = static_cast<GfxDeviceWorker*>(data);
    worker->m_RealDevice->AcquireThreadOwnership();
    SetRenderThreadToCurrent();
    if (auto* threadable = dynamic_cast<GfxThreadableDevice*>(worker->m_RealDevice))
        threadable->OnDeviceCreated(true);
    while (!worker->m_Quit)
        worker->RunCommand(*worker->m_CurrentStream);
    return nullptr;
}

void GfxDeviceWorker::RunCommand(StreamQueue& stream)
{
    const void* idBytes = stream.GetReadDataPointer(4, 4);
    if (idBytes == nullptr)
    {
        FailStream(0);
        return;
    }
    int32_t command = 0;
    std::memcpy(&command, idBytes, 4);
    if (!ExecuteCommand(stream, command))
        return;
    gLastCommand.store(command);
    // The writer waits only for space the reader released, and may itself be waiting with this command's
    // successors unpublished: giving every executed command back keeps both sides from waiting on each other.
    if (stream.GetMode() == kCommandRingBufferRing || stream.GetMode() == kCommandRingBufferCallerMemory)
        stream.ReleaseReads();
}

void GfxDeviceWorker::FailStream(int32_t command)
{
    char message[160];
    std::snprintf(message, sizeof(message), "Gfx command stream is damaged or short (command: %d, last command: %d)",
                  command, gLastCommand.load());
    ErrorString(message);
    m_StreamFailed.store(true);
    // A list whose bytes ran out cannot be played further; the main stream (a ring) never runs out.
    if (m_DisplayListDepth > 0)
        PopDisplayList();
    else if (m_CurrentStream != m_MainStream || m_MainStream == nullptr ||
             m_MainStream->GetMode() != kCommandRingBufferRing)
        m_Quit = true;
}

void GfxDeviceWorker::WriteReplyInPlace(StreamQueue& stream, const void* source, int32_t sourceSize)
{
    const int32_t capacity = std::max(stream.ReadValueType<int32_t>(), 0);
    const auto* bytes = static_cast<const uint8_t*>(source);
    sourceSize = source != nullptr ? std::max(sourceSize, 0) : 0;
    int32_t offset = 0;
    for (;;)
    {
        // The requester reserved the block in its writable stream and wrote -1 into its first word.
        auto* block = static_cast<int32_t*>(const_cast<void*>(stream.GetReadDataPointer((capacity + 7) & ~3, 4)));
        if (block == nullptr)
            return;
        const int32_t n = std::min(capacity, sourceSize - offset);
        if (n > 0)
            std::memcpy(block + 1, bytes + offset, size_t(n));
        __atomic_store_n(block, n, __ATOMIC_RELEASE);
        stream.ReleaseReads();
        offset += n;
        // A full block tells the requester that another follows (an empty one when the data ended there).
        if (capacity == 0 || n < capacity)
            return;
    }
}

const uint8_t* GfxDeviceWorker::ReadBulkData(StreamQueue& stream, int32_t size)
{
    if (size < 0)
        return nullptr;
    if (size <= int32_t(uint32_t(stream.GetSize()) >> 1) || m_DisplayListDepth >= 1)
    {
        stream.ReleaseReads();
        return static_cast<const uint8_t*>(stream.GetReadDataPointer((size + 3) & ~3, 4));
    }
    m_Scratch.resize(size_t(size));
    if (!stream.ReadChunked(m_Scratch.data(), size, 4, kGfxStreamChunkSize))
        return nullptr;
    return m_Scratch.data();
}

void GfxDeviceWorker::PushDisplayList(ThreadedDisplayList* list)
{
    if (m_DisplayListDepth >= m_MaximumDepth)
    {
        ErrorString("Gfx display lists are nested too deeply");
        list->Release();
        return;
    }
    m_DisplayListStack[size_t(m_DisplayListDepth)] = list;
    StreamQueue& reader = *m_DisplayListReaders[size_t(m_DisplayListDepth)];
    reader.CreateView(list->GetBytes().data(), int32_t(list->GetBytes().size()));
    m_CurrentStream = &reader;
    ++m_DisplayListDepth;
}

void GfxDeviceWorker::PopDisplayList()
{
    if (m_DisplayListDepth == 0)
        return;
    --m_DisplayListDepth;
    ThreadedDisplayList*& entry = m_DisplayListStack[size_t(m_DisplayListDepth)];
    if (entry != nullptr)
    {
        entry->Release();
        entry = nullptr;
    }
    m_CurrentStream = m_DisplayListDepth == 0 ? m_MainStream : m_DisplayListReaders[size_t(m_DisplayListDepth - 1)].get();
}

void GfxDeviceWorker::CallDisplayListImmediate(ThreadedDisplayList* list)
{
    list->AddRef();
    const int32_t depthBefore = m_DisplayListDepth;
    PushDisplayList(list);
    while (m_DisplayListDepth > depthBefore)
        RunCommand(*m_CurrentStream);
}

void GfxDeviceWorker::WaitForCPUFence(uint32_t fence)
{
    while (int32_t(fence - uint32_t(m_CPUFenceCount.load())) > 0)
        Thread::Sleep(0.001);
}

void GfxDeviceWorker::GetFrameStats(GfxDeviceStats& out)
{
    Mutex::AutoLock lock(m_StatsLock);
    m_Stats.CopyFrameStatsTo(out);
}
