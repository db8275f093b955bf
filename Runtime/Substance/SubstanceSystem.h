// The procedural system: the one scheduler of procedural-texture work. Materials are queued for linking and
// generation from the main and loading threads; the worker "VornaSubstanceThread" links packages and runs
// computations; the main thread's Update uploads finished outputs and advances animated materials.
//
// Lock order: animated list, then link, then link queue; link, then pending inputs, then generation; link
// before the inputs mutex; inputs before generation, pending inputs and link queue; generation before the
// current request. The pending-input mutex is never held while the inputs mutex is taken.
#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"

class ProceduralTexture;
class SubstanceArchive;

// One unit of generation work, owned by the queue that holds it.
struct SubstanceRequest
{
    ProceduralMaterial* material = nullptr;
    std::map<std::string, SubstanceValue> inputs;
    // Pixel buffers under "Substance".
    std::map<ProceduralTexture*, SubstanceTexture> outputs;
};

// WaitForIdle's progress: out receives done × scale ÷ total.
struct SubstanceProgress
{
    float* out = nullptr;
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
};

class SubstanceSystem
{
public:
    SubstanceSystem();
    ~SubstanceSystem();
    SubstanceSystem(const SubstanceSystem&) = delete;
    SubstanceSystem& operator=(const SubstanceSystem&) = delete;

    // Main thread, once per frame (stopping: the loading thread is shutting down).
    void Update(bool stopping);
    bool IsIdle();
    // Progress may be null. On the main thread it runs Update while waiting.
    void WaitForIdle(SubstanceProgress* progress);

    void QueueLinking(ProceduralMaterial* material);
    void QueueGeneration(ProceduralMaterial* material);
    void SetPendingInput(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
    void RegisterAnimated(ProceduralMaterial* material);
    void RemoveMaterial(ProceduralMaterial* material);
    void RemoveArchive(SubstanceArchive* archive);

    SubstanceContext* GetContext() const { return m_Context; }
    // Worker only, valid for the current computation.
    std::map<uint32_t, ProceduralTexture*>& GetOutputIDMap() { return m_OutputIDMap; }
    SubstanceRequest* GetCurrentRequest() const { return m_Current; }
    void ApplyMemoryBudget(ProceduralMaterial* material, bool working, bool raise);
    void SwitchBudgetTo(ProceduralMaterial* material);

    // For tests: how often the worker was woken, and a single worker step run on the calling thread while
    // the worker is held.
    uint32_t GetWakeCount() const { return m_WakeCount.load(); }
    size_t GetUploadQueueLength();
    size_t GetGenerationQueueLength();
    size_t GetPendingInputCount();
    size_t GetLinkQueueLength();
    bool IsAnimated(ProceduralMaterial* material);
    // Uploads at most this many + 1 requests per Update.
    static constexpr int kUploadsPerUpdate = 40;

    // The process-wide inputs mutex.
    static Mutex& InputsMutex();

private:
    static void* WorkerEntry(void* self);
    void WorkerLoop();
    void WorkerStep();
    void DestroyRequest(SubstanceRequest* request);
    void RemoveMaterialRequests(ProceduralMaterial* material, bool firstUploadOnly);
    static void OnOutputCompleted(SubstanceHandle* handle, unsigned outputIndex, void*);
    static void OnOverBudget(SubstanceHandle* handle);
    static void* OnMalloc(size_t size, unsigned alignment);
    static void OnFree(void* pointer);
    static void OnInputImageLock(SubstanceHandle*, void*, unsigned inputIndex, void*, SubstanceTextureInput* record);
    static void OnInputImageUnlock(SubstanceHandle*, void*, unsigned, void*, SubstanceTextureInput*) {}

    Mutex m_LinkQueueMutex;
    std::vector<ProceduralMaterial*> m_LinkQueue;
    Mutex m_PendingMutex;
    std::list<SubstanceRequest*> m_Pending;
    Mutex m_GenerationMutex;
    std::list<SubstanceRequest*> m_Generation;
    Mutex m_CurrentMutex;
    SubstanceRequest* m_Current = nullptr;
    Mutex m_UploadMutex;
    std::list<SubstanceRequest*> m_Upload;
    Mutex m_AnimatedMutex;
    std::vector<ProceduralMaterial*> m_Animated;
    Mutex m_BudgetMutex;
    ProceduralMaterial* m_BudgetLast = nullptr;
    Mutex m_LinkMutex;

    SubstanceContext* m_Context = nullptr;
    std::map<uint32_t, ProceduralTexture*> m_OutputIDMap;
    Thread m_Thread;
    Semaphore m_Semaphore;
    std::atomic<uint32_t> m_Signalled{0};
    std::atomic<bool> m_Waiting{false};
    std::atomic<uint32_t> m_WakeCount{0};
};

// Null before the system exists.
SubstanceSystem* GetSubstanceSystemInstance();
void CreateSubstanceSystem();
void DestroySubstanceSystem();

// Inputs and computation (SubstanceInputs.cpp).
void SetInputValue(ProceduralMaterial* material, const std::string& name, const SubstanceValue& value);
void QueueInputValue(ProceduralMaterial* material, const std::string& name, const float values[4]);
void UpdateAnimatedTime(ProceduralMaterial* material, float t);
// Worker: true when the request goes to the upload queue.
bool StartComputation(ProceduralMaterial* material, SubstanceRequest* request);
void ApplyTextureInput(ProceduralMaterial* material, unsigned inputIndex, SubstanceTextureInput* record);
void FreeImageInputBuffers(ProceduralMaterial* material);
// A log2 output size capped at the device's texture limit.
int32_t CapSubstanceOutputSizeLog2(int32_t value);

// Linking (SubstanceLinking.cpp), worker or under the inputs mutex.
void PackSubstances(const std::vector<ProceduralMaterial*>& materials);

// The generated-output cache (SubstanceCache.cpp), worker.
bool ReadCachedOutputs(ProceduralMaterial* material, std::set<uint32_t>& cached);
void WriteCachedOutputs(ProceduralMaterial* material, SubstanceRequest* request, const std::set<uint32_t>& cached);
// Checks one cache file's bytes: the record's size within the limit, its format, its mips possible for its
// size, and n exactly the byte count of that chain and of what follows. The pixels start at byte 20.
bool ParseCachedOutput(const uint8_t* bytes, size_t size, int maxTextureSize, SubstanceTexture& record,
                       size_t& pixelBytes);

// Labelled allocation of the procedural module.
void* SubstanceAllocate(size_t size, size_t alignment);
void SubstanceFree(void* pointer);
