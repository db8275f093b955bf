// The persistent manager: every open serialized file ("stream") of the process, the map between
// instance ids and objects in those files, loads on the main thread and on the loading thread, and the
// budgeted integration of objects read on the loading thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Persistence/InstanceIDRemapper.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Threads/Mutex.h"

class Object;
class PostLoadQueue;
class SerializedFile;
struct FileIdentifier;

// Progress of a run of threaded loads; owned by the caller.
struct LoadProgress
{
    float* output = nullptr; // may be null
    float scale = 1.0f;
    float total = 0.0f;
    float done = 0.0f;
};

// One object read on the loading thread and not yet integrated on the main thread.
struct ThreadedObjectNode
{
    int32_t instanceID = 0;
    // Null until read; stays null when the read failed. Written under the integration lock.
    Object* object = nullptr;
    // Set once the read and the on-thread awake call are done; under the integration lock.
    bool loaded = false;
};

// True for "library/vorna default resources", "library/vorna_web_old" and "library/vorna editor resources"
// in any ASCII case.
bool IsBuiltinResourcesFile(const std::string& path);

// Threads: loads, integration and unloads on the main thread; the threaded loads, AllowIntegrationAndWait
// and MoveThreadedObjectsToPostLoadQueue on the loading thread; LoadObjectThreaded from any thread.
// Lock order: main lock, integration lock, object-creation lock.
class PersistentManager
{
public:
    static constexpr int kFileBlockSize = 7168;

    explicit PersistentManager(int cacheBlockCount);
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // The path-name table (PathNamePersistentManager). -1 when unknown and not created.
    virtual int InsertPathName(const char* path, bool create) = 0;
    virtual int InsertPathName(const std::string& path, bool create) = 0;
    // Expects an index the table handed out.
    virtual std::string PathIDToPathName(int serializedFileIndex) = 0;

    // ---- Streams ----
    // The caller holds the main lock. Opens the stream on demand; null when it cannot.
    SerializedFile* GetStream(int serializedFileIndex);
    // No locking of its own.
    SerializedFile* GetStreamAtPath(const std::string& path);
    bool IsStreamLoaded(const std::string& path);
    // A download-cache file as the stream of a path name.
    bool LoadExternalStream(const std::string& pathName, const std::string& filePath);
    // Memory blocks (which stay the caller's for the stream's life) as the stream of a path name.
    bool LoadStreamFromMemory(const std::string& pathName, uint8_t** blocks, uint32_t offset, int32_t length);
    void UnloadStream(const std::string& path);
    void UnloadNonDirtyStreams();
    bool IsStreamLoadedFromMemoryOrCache(const std::string& path);
    // An empty target removes the entry; an existing entry (ASCII case ignored) is kept. No locking.
    void SetPathRemap(const std::string& pathName, const std::string& targetPath);
    std::string RemapToAbsolutePath(const std::string& pathName);

    // ---- Ids ----
    int GetInstanceIDFromPathAndFileID(const std::string& path, int32_t pathID);
    int GetClassIDFromPathAndFileID(const std::string& path, int32_t pathID);
    bool IsObjectAvailable(int instanceID);
    bool RemoveStreamInstanceIDs(const std::string& path);
    void CollectLoadedInstanceIDs(const std::string& path, std::set<int32_t>& ids);
    // mode 0 keeps the file's entry, mode 1 also marks the object destroyed in its file.
    void MakeObjectUnpersistent(int instanceID, int mode);
    // Once the global managers are loaded: highest id at least 10000, runtime counter at most -10000.
    void ReserveLowInstanceIDs();
    // For the file at the back of the active-file stack; the caller holds the main lock.
    int32_t FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID);
    void InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID);
    // Under the main lock.
    bool InstanceIDToObjectIdentifier(int32_t instanceID, ObjectIdentifier& identifier);

    // ---- Loading ----
    Object* LoadObject(int instanceID);
    bool ReloadFromDisk(Object* object);
    Object* LoadObjectThreaded(int instanceID);
    void LoadObjectsThreaded(const int32_t* ids, int count, LoadProgress* progress);
    // count -1 loads every live object of the file; 0 when read, 1 when the stream could not be opened.
    int LoadFileCompletelyThreaded(const std::string& path, const int32_t* pathIDs, int32_t* instanceIDs, int count,
                                   bool preallocate, LoadProgress* progress);
    // Main thread, once per frame: never waits for the loading thread.
    void IntegrateThreadedObjects(double budgetSeconds);
    void IntegrateAllThreadedObjects();
    void MoveThreadedObjectsToPostLoadQueue(PostLoadQueue& queue);
    // Loading thread: lets the main thread integrate and waits until every pending object is integrated.
    void AllowIntegrationAndWait();
    void AwakePostLoadQueue(PostLoadQueue& queue);
    bool HasPendingThreadedObjects();
    // Whether integration is allowed and the front pending object has finished loading.
    bool HasIntegrableThreadedObjects();
    Object* FindPendingThreadedObject(int instanceID);
    bool IsThreadLoadPending(int instanceID);

    void Lock() { m_MainLock.Lock(); }
    bool TryLock() { return m_MainLock.TryLock(); }
    void Unlock() { m_MainLock.Unlock(); }

    // ---- Content support: writing a new file for a path (the content builder and tests) ----
    // Holds the main lock until EndFileWriting. Refused (false) for an index of -1 or an open stream.
    bool BeginFileWriting(const std::string& pathName);
    // The object's binary form with references relative to the file; false when the object's identifier
    // is not in the file being written. References into other files add externals.
    bool WriteObjectForFile(Object& object, int32_t& pathID, std::vector<uint8_t>& bytes);
    // Hands out the externals collected and closes the session.
    void EndFileWriting(std::vector<FileIdentifier>* externals);

    // ---- Observation ----
    int GetStreamCount() const { return static_cast<int>(m_Streams.size()); }
    bool IsStreamOpen(int serializedFileIndex) const;
    int GetCacheBlockCount() const { return m_CacheBlockCount; }
    InstanceIDRemapper& GetRemapper() { return *m_Remapper; }
    // The local-to-global entry of a stream, -1 when absent.
    int32_t GetGlobalFileIndex(int serializedFileIndex, int32_t localFileID);
    int32_t GetLocalFileID(int serializedFileIndex, int32_t globalFileIndex);

protected:
    // The path-name table added a path: one closed slot and two empty tables.
    void AddStreamSlot();

private:
    using FileIDTable = std::vector<std::pair<int32_t, int32_t>>; // sorted by key
    struct StreamSlot
    {
        std::unique_ptr<SerializedFile> file; // null: closed
        ResourceImageGroup images;            // owned with the file
    };
    using NodeList = std::list<ThreadedObjectNode>;

    void PostLoadStream(int serializedFileIndex);
    void DestroyStream(int serializedFileIndex);
    void CreateStream(int serializedFileIndex);
    Object* ActivateThreadLoadedObject(int instanceID);
    // Caller holds the integration lock, which this releases.
    void IntegrateThreadedNode(ThreadedObjectNode node);
    // Under the integration lock; null when the id already has a node.
    ThreadedObjectNode* AddPendingThreadedObject(int instanceID);
    // Reads one object on the loading thread into its node; the main lock is held and the file pushed.
    void ReadThreadedObject(SerializedFile& file, int32_t pathID, ThreadedObjectNode* node, bool persistent);
    void FilterLoadedOrPendingIDs(int32_t* ids, int count);
    bool IsInBatch(int instanceID);
    void ClearBatch();
    static void ProgressStep(LoadProgress* progress);
    static int32_t& FindOrInsert(FileIDTable& table, int32_t key);
    static const int32_t* Find(const FileIDTable& table, int32_t key);

    std::vector<StreamSlot> m_Streams;
    std::vector<FileIDTable> m_GlobalToLocal;
    std::vector<FileIDTable> m_LocalToGlobal;
    std::unique_ptr<InstanceIDRemapper> m_Remapper;
    std::vector<std::pair<std::string, std::string>> m_PathRemap; // sorted, ASCII case ignored
    int m_CacheBlockCount;
    std::deque<int32_t> m_ActiveFiles;
    // Folded as the path table folds names (ASCII A-Z to lower case); under m_LoadedPathsLock.
    std::set<std::string> m_MemoryOrCacheLoadedPaths;
    Mutex m_MainLock;
    Mutex m_IntegrationLock;
    Mutex m_LoadedPathsLock;
    std::atomic<bool> m_AllowIntegration{false};
    NodeList m_Threaded;                                // under the integration lock
    // m_Threaded's size, written under the integration lock: a loading thread waiting for the list to empty
    // reads it without taking that lock, so its looks never make the main thread's try-lock between two
    // integrated objects fail and end the main thread's integration call early.
    std::atomic<size_t> m_ThreadedCount{0};
    std::map<int32_t, NodeList::iterator> m_Activation; // under the integration lock
    std::set<int32_t> m_Batch;                          // under the integration lock
    int32_t m_WritingFile = -1;                         // the index of a content-support session
};

PersistentManager* GetPersistentManager();

class ProgressEvent;
// Reported whenever threaded loading moves on: a pending node added or taken, integration allowed, an
// operation of the preload thread finished, handed to the main thread or its thread ended. Loading waits
// sleep on it, bounded by their old polling periods, instead of polling.
ProgressEvent& GetLoadingProgressEvent();
// Runs the destructor, frees the manager and clears the global.
void CleanupPersistentManager();
