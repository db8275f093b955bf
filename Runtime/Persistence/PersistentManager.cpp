// The persistent manager's streams, ids, main-thread loads, reference conversions and the content
// builder's write session. Threaded loads and integration are in PersistentManagerThreaded.cpp.
//
// Rules kept: `LoadStreamFromMemory` and `LoadExternalStream` on an open slot destroy the old stream once the new
// one opened (a failed open leaves the old one); the set of memory- or cache-loaded paths folds ASCII case as the
// path table does (a bundle stream "Level1" counted as not memory-loaded under "level1", and was unloaded).
#include "Runtime/Persistence/PersistentManager.h"

#include <algorithm>
#include <cstdio>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/BaseClasses/PersistentManagerCalls.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Serialize/SerializeTraits.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
// The one manager the forwarders below reach. The constructor sets it and the destructor clears it
// only if it still points at that instance.
PersistentManager* gPersistentManager = nullptr;

// These forwarders let code that knows only the call table reach the manager. With no manager they
// answer null, false or 0 instead of dereferencing the pointer.
Object* CallLoadObject(int id) { return gPersistentManager ? gPersistentManager->LoadObject(id) : nullptr; }
Object* CallLoadObjectThreaded(int id)
{
    return gPersistentManager ? gPersistentManager->LoadObjectThreaded(id) : nullptr;
}
bool CallIsObjectAvailable(int id) { return gPersistentManager && gPersistentManager->IsObjectAvailable(id); }
void CallMakeObjectUnpersistent(int id, int mode)
{
    if (gPersistentManager)
        gPersistentManager->MakeObjectUnpersistent(id, mode);
}
int32_t CallFileAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    return gPersistentManager ? gPersistentManager->FileAndPathIDToInstanceID(fileID, pathID) : 0;
}
// With no manager the two outputs are left as the caller set them, whereas the member function
// zeroes them first.
void CallInstanceIDToFileAndPathID(int32_t id, int32_t& fileID, int32_t& pathID)
{
    if (gPersistentManager)
        gPersistentManager->InstanceIDToFileAndPathID(id, fileID, pathID);
}

// Initialised by position, so the order here must match the field order of PersistentManagerCalls.
// The table is static because SetPersistentManagerCalls receives its address.
const PersistentManagerCalls kCalls = {CallLoadObject,
                                       CallLoadObjectThreaded,
                                       CallIsObjectAvailable,
                                       CallMakeObjectUnpersistent,
                                       CallFileAndPathIDToInstanceID,
                                       CallInstanceIDToFileAndPathID};

constexpr uint32_t kCacheLoadedOptions = kLoadedFromSerializedFile;
constexpr uint32_t kBuiltinMemoryOptions = kIsBuiltinResourcesFile | kLoadedFromSerializedFile;

// The ordering of m_PathRemap. Inserts and lookups must both use it, or the binary searches would
// miss entries.
bool LessCaseInsensitive(const std::string& a, const std::string& b)
{
    return CompareCaseInsensitive(a.c_str(), b.c_str()) < 0;
}
}

// Compares the whole path name, so callers pass the name from the path table and not the remapped
// absolute path.
bool IsBuiltinResourcesFile(const std::string& path)
{
    const char* p = path.c_str();
    return CompareCaseInsensitive(p, "library/vorna default resources") == 0 ||
           CompareCaseInsensitive(p, "library/vorna_web_old") == 0 ||
           CompareCaseInsensitive(p, "library/vorna editor resources") == 0;
}

PersistentManager* GetPersistentManager() { return gPersistentManager; }

// Can be called twice: after the first call the global is null, and deleting null does nothing.
void CleanupPersistentManager()
{
    delete gPersistentManager;
    gPersistentManager = nullptr;
}

// Constructing a manager publishes it: it becomes the global and its forwarders are installed,
// replacing whichever manager was global before.
PersistentManager::PersistentManager(int cacheBlockCount)
    : m_Remapper(std::make_unique<InstanceIDRemapper>()), m_CacheBlockCount(cacheBlockCount)
{
    gPersistentManager = this;
    SetPersistentManagerCalls(&kCalls);
}

PersistentManager::~PersistentManager()
{
    // Withdrawn first, so that nothing reaches a manager half torn down.
    if (gPersistentManager == this)
    {
        SetPersistentManagerCalls(nullptr);
        gPersistentManager = nullptr;
    }
    {
        // The inner scope releases the lock before the pending objects are destroyed and before
        // the mutex itself goes away as a member.
        Mutex::AutoLock lock(m_MainLock);
        for (size_t i = 0; i < m_Streams.size(); ++i)
            DestroyStream(static_cast<int>(i));
        m_Remapper.reset();
    }
    // Objects still pending were never entered in the id map; nothing else owns them.
    for (ThreadedObjectNode& node : m_Threaded)
        if (node.object != nullptr)
            DestroyObjectWithoutIDMap(node.object);
}

// The three arrays grow together, one entry per new path, so a path index is also a valid index
// into each of them. Growth may reallocate them, so a reference to a slot or table must not be
// held across an InsertPathName that can create.
void PersistentManager::AddStreamSlot()
{
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

bool PersistentManager::IsStreamOpen(int index) const
{
    return index >= 0 && index < static_cast<int>(m_Streams.size()) && m_Streams[index].file != nullptr;
}

// Binary search that keeps the table sorted. With keys 0, 3 and 7, asking for 5 inserts (5, 0)
// before 7 and returns its value for the caller to fill in. The reference holds only until the
// next insertion into the same table.
int32_t& PersistentManager::FindOrInsert(FileIDTable& table, int32_t key)
{
    auto found = std::lower_bound(table.begin(), table.end(), key,
                                  [](const std::pair<int32_t, int32_t>& entry, int32_t k) { return entry.first < k; });
    if (found == table.end() || found->first != key)
        found = table.insert(found, std::make_pair(key, 0));
    return found->second;
}

// Returns null for an absent key rather than 0, because 0 is a real value in these tables: the
// local id of the stream itself.
const int32_t* PersistentManager::Find(const FileIDTable& table, int32_t key)
{
    auto found = std::lower_bound(table.begin(), table.end(), key,
                                  [](const std::pair<int32_t, int32_t>& entry, int32_t k) { return entry.first < k; });
    return found != table.end() && found->first == key ? &found->second : nullptr;
}

// Answers from the tables alone and never opens the stream. A closed stream has empty tables, so
// the answer is then -1.
int32_t PersistentManager::GetGlobalFileIndex(int index, int32_t localFileID)
{
    Mutex::AutoLock lock(m_MainLock);
    if (index < 0 || index >= static_cast<int>(m_LocalToGlobal.size()))
        return -1;
    const int32_t* found = Find(m_LocalToGlobal[index], localFileID);
    return found ? *found : -1;
}

int32_t PersistentManager::GetLocalFileID(int index, int32_t globalFileIndex)
{
    Mutex::AutoLock lock(m_MainLock);
    if (index < 0 || index >= static_cast<int>(m_GlobalToLocal.size()))
        return -1;
    const int32_t* found = Find(m_GlobalToLocal[index], globalFileIndex);
    return found ? *found : -1;
}

// ---- Streams ----

void PersistentManager::DestroyStream(int index)
{
    // The file is destroyed before the images it was opened with. On a closed slot this has no
    // file to reset, which lets CreateStream and the destructor call it without checking.
    StreamSlot& slot = m_Streams[index];
    slot.file.reset();
    ReleaseResourceImageGroup(slot.images);
}

void PersistentManager::CreateStream(int index)
{
    DestroyStream(index);
    m_Streams[index].file = std::make_unique<SerializedFile>();
}

// Returns the open file or tries to open it from disk. Failure leaves the slot closed and is not
// remembered, so a later call tries again, for instance after the file has appeared or a remap was
// set.
SerializedFile* PersistentManager::GetStream(int index)
{
    if (index < 0 || index >= static_cast<int>(m_Streams.size()))
        return nullptr;
    if (m_Streams[index].file != nullptr)
        return m_Streams[index].file.get();

    const std::string pathName = PathIDToPathName(index);
    if (pathName.empty())
        return nullptr;
    const std::string filePath = RemapToAbsolutePath(pathName);
    if (!FileExists(filePath))
        return nullptr;
    // Tested on the path name, not on filePath, since a remap or the absolute form would no longer
    // match the built-in names.
    const uint32_t options = IsBuiltinResourcesFile(pathName) ? uint32_t{kIsBuiltinResourcesFile} : 0u;

    // Must come before the images are attached, because CreateStream begins by releasing whatever
    // images the slot holds.
    CreateStream(index);
    StreamSlot& slot = m_Streams[index];
    const char* const extensions[kResourceImageCount] = {"resG", "res", "resS"};
    for (int i = 0; i < kResourceImageCount; ++i)
    {
        const std::string imagePath = AppendPathNameExtension(filePath, extensions[i]);
        // Companion files are optional. The streaming image is created with the path-only flag,
        // the other two with the flag to load them whole.
        if (FileExists(imagePath))
            slot.images.resourceImages[i] =
                new ResourceImage(imagePath, i == kStreamingResourceImage ? uint32_t{kResourceImagePathOnly}
                                                                          : uint32_t{kResourceImageLoadWhole});
    }
    if (!slot.file->InitializeRead(filePath, slot.images, kFileBlockSize, m_CacheBlockCount, options, 0))
    {
        // Also releases the images attached above, so a failed open leaves nothing behind in the
        // slot.
        DestroyStream(index);
        return nullptr;
    }
    // Registering the externals may grow the slot array: the slot reference is not used after this.
    PostLoadStream(index);
    return m_Streams[index].file.get();
}

SerializedFile* PersistentManager::GetStreamAtPath(const std::string& path)
{
    return GetStream(InsertPathName(path, true));
}

// Fills both translation tables of a freshly opened stream. Local id 0 is the file itself and
// external number d-1 has local id d. If stream 5 lists externals with global indices 9 and 7,
// local-to-global becomes 0:5, 1:9, 2:7 and global-to-local becomes 5:0, 7:2, 9:1.
void PersistentManager::PostLoadStream(int index)
{
    // This reference survives growth of the slot array, because the slot holds the file through a
    // pointer and only that pointer moves.
    SerializedFile& file = *m_Streams[index].file;
    const size_t count = file.GetExternalCount();
    for (size_t d = 1; d <= count; ++d)
    {
        // Registers the name without opening the external. The tables are indexed anew after this
        // call, since it may have reallocated the arrays that hold them.
        const int32_t global = InsertPathName(file.GetExternal(d - 1).pathName, true);
        FindOrInsert(m_GlobalToLocal[index], global) = static_cast<int32_t>(d);
        FindOrInsert(m_LocalToGlobal[index], static_cast<int32_t>(d)) = global;
    }
    // Written last, so the stream's own index maps to 0 even if the file lists itself among its
    // externals.
    FindOrInsert(m_GlobalToLocal[index], index) = 0;
    FindOrInsert(m_LocalToGlobal[index], 0) = index;
}

bool PersistentManager::IsStreamLoaded(const std::string& path)
{
    Mutex::AutoLock lock(m_MainLock);
    // An unknown path gives -1, which IsStreamOpen rejects, so asking never adds a path to the
    // table.
    return IsStreamOpen(InsertPathName(path, false));
}

bool PersistentManager::LoadExternalStream(const std::string& pathName, const std::string& filePath)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(pathName, true);
    if (index == -1)
        return false;
    // The stream that was open is replaced (and destroyed) only once the new file has opened.
    if (m_Streams[index].file != nullptr)
        ErrorString("Tryng to load a stream which is already loaded.");
    if (!FileExists(filePath))
        return false;
    // Opened in a local first, so that each early return below leaves the slot and its tables as
    // they were.
    auto file = std::make_unique<SerializedFile>();
    if (!file->InitializeRead(filePath, ResourceImageGroup(), kFileBlockSize, m_CacheBlockCount, kCacheLoadedOptions,
                              0))
        return false;
    // This mark makes UnloadNonDirtyStreams keep the stream.
    file->SetCacheLoaded(true);
    DestroyStream(index);
    // PostLoadStream only adds or overwrites entries, so the old stream's externals would linger
    // if the tables were not emptied first.
    m_GlobalToLocal[index].clear();
    m_LocalToGlobal[index].clear();
    m_Streams[index].file = std::move(file);
    PostLoadStream(index);
    // Taken inside the main lock, and UnloadStream uses the same order.
    // IsStreamLoadedFromMemoryOrCache takes this lock alone, so that query does not wait for a
    // long load under the main lock.
    Mutex::AutoLock pathsLock(m_LoadedPathsLock);
    m_MemoryOrCacheLoadedPaths.insert(ToLowerASCII(pathName));
    return true;
}

bool PersistentManager::LoadStreamFromMemory(const std::string& pathName, uint8_t** blocks, uint32_t offset,
                                             int32_t length)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(pathName, true);
    if (index == -1)
        return false;
    const uint32_t options = IsBuiltinResourcesFile(pathName) ? kBuiltinMemoryOptions : kCacheLoadedOptions;
    auto file = std::make_unique<SerializedFile>();
    // Note the argument order: length comes before offset here, the reverse of this method's own
    // parameters.
    if (!file->InitializeMemoryBlocks(blocks, length, offset, options))
        return false;
    // A stream already open in the slot is destroyed, never leaked, once the new one has opened.
    DestroyStream(index);
    m_GlobalToLocal[index].clear();
    m_LocalToGlobal[index].clear();
    m_Streams[index].file = std::move(file);
    PostLoadStream(index);
    Mutex::AutoLock pathsLock(m_LoadedPathsLock);
    m_MemoryOrCacheLoadedPaths.insert(ToLowerASCII(pathName));
    return true;
}

// Closes the file but keeps its ids in the remapper, so they still resolve and GetStream may
// reopen the path from disk. RemoveStreamInstanceIDs is the call that drops the ids.
void PersistentManager::UnloadStream(const std::string& path)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(path, false);
    if (!IsStreamOpen(index))
        return;
    DestroyStream(index);
    m_GlobalToLocal[index].clear();
    m_LocalToGlobal[index].clear();
    Mutex::AutoLock pathsLock(m_LoadedPathsLock);
    // Folding gives the key the load inserted, whatever case either caller used: a stream loaded
    // as "Level1" and unloaded as "LEVEL1" is stored and erased as "level1".
    m_MemoryOrCacheLoadedPaths.erase(ToLowerASCII(PathIDToPathName(index)));
}

void PersistentManager::UnloadNonDirtyStreams()
{
    Mutex::AutoLock lock(m_MainLock);
    int destroyed = 0, kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        SerializedFile* file = m_Streams[i].file.get();
        // The file of a write session is skipped because it holds the externals gathered so far,
        // which EndFileWriting still has to read.
        if (file == nullptr || static_cast<int>(i) == m_WritingFile)
            continue;
        // Memory and cache streams stay open: GetStream reopens a stream from its path name's file
        // on disk, not from the blocks or the cache file it was loaded from.
        if (file->IsMemoryLoaded() || file->IsCacheLoaded())
        {
            ++kept;
            continue;
        }
        DestroyStream(static_cast<int>(i));
        m_GlobalToLocal[i].clear();
        m_LocalToGlobal[i].clear();
        ++destroyed;
    }
    LogToConsole(
        "Unloading %d Unused Serialized files (Serialized files now loaded: %d / Dirty serialized files: %d)\n",
        destroyed, kept, 0);
}

bool PersistentManager::IsStreamLoadedFromMemoryOrCache(const std::string& path)
{
    Mutex::AutoLock lock(m_LoadedPathsLock);
    return m_MemoryOrCacheLoadedPaths.count(ToLowerASCII(path)) != 0;
}

// To change the target of an existing entry, remove it with an empty target and then set it again;
// a second set on its own has no effect.
void PersistentManager::SetPathRemap(const std::string& pathName, const std::string& targetPath)
{
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), pathName,
                                  [](const std::pair<std::string, std::string>& entry, const std::string& name)
                                  { return LessCaseInsensitive(entry.first, name); });
    // lower_bound gives the first entry not less than the name, which may be a different name, so
    // equality needs its own test.
    const bool present =
        found != m_PathRemap.end() && CompareCaseInsensitive(found->first.c_str(), pathName.c_str()) == 0;
    if (targetPath.empty())
    {
        if (present)
            m_PathRemap.erase(found);
        return;
    }
    // Inserting at the position found keeps the vector sorted for the next search.
    if (!present)
        m_PathRemap.insert(found, std::make_pair(pathName, targetPath));
}

std::string PersistentManager::RemapToAbsolutePath(const std::string& pathName)
{
    auto found = std::lower_bound(m_PathRemap.begin(), m_PathRemap.end(), pathName,
                                  [](const std::pair<std::string, std::string>& entry, const std::string& name)
                                  { return LessCaseInsensitive(entry.first, name); });
    if (found != m_PathRemap.end() && CompareCaseInsensitive(found->first.c_str(), pathName.c_str()) == 0)
        return found->second;
    return MakeAbsolutePath(pathName);
}

// ---- Ids ----

int PersistentManager::GetInstanceIDFromPathAndFileID(const std::string& path, int32_t pathID)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(path, true);
    if (index == -1)
        return 0;
    return m_Remapper->GetOrGenerateInstanceID(index, pathID);
}

// May open the stream from disk. An unopenable stream or an unavailable path id gives -1.
int PersistentManager::GetClassIDFromPathAndFileID(const std::string& path, int32_t pathID)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(path, true);
    if (index == -1)
        return -1;
    SerializedFile* file = GetStream(index);
    if (file == nullptr || !file->IsAvailable(pathID))
        return -1;
    return file->GetClassID(pathID);
}

bool PersistentManager::IsObjectAvailable(int instanceID)
{
    Mutex::AutoLock lock(m_MainLock);
    // Checked first, so an object pending from the loading thread counts as available without
    // opening its stream.
    if (IsThreadLoadPending(instanceID))
        return true;
    ObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToIdentifier(instanceID, identifier))
        return false;
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr || !file->IsAvailable(identifier.pathID))
        return false;
    // An object in the file is still refused when its class has no record or is abstract, as no
    // instance could be made from it.
    const ClassRecord* record = GetClassRecord(file->GetClassID(identifier.pathID));
    return record != nullptr && !record->isAbstract;
}

// True means the path is known, even if no id was registered for it. The stream itself stays open
// and its translation tables are untouched.
bool PersistentManager::RemoveStreamInstanceIDs(const std::string& path)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(path, false);
    if (index == -1)
        return false;
    std::vector<int32_t> removed;
    m_Remapper->RemoveStreamIdentifiers(index, removed);
    return true;
}

void PersistentManager::CollectLoadedInstanceIDs(const std::string& path, std::set<int32_t>& ids)
{
    Mutex::AutoLock lock(m_MainLock);
    const int index = InsertPathName(path, false);
    if (index == -1)
        return;
    std::vector<int32_t> streamIDs;
    m_Remapper->GetStreamInstanceIDs(index, streamIDs);
    // The remapper also holds ids given out for objects that were not loaded, so each one is
    // checked for a live object. Ids already in the caller's set stay there.
    for (int32_t id : streamIDs)
        if (FindObjectByInstanceID(id) != nullptr)
            ids.insert(id);
}

// Cuts the link between an id and its place in a file. A live object that is already not
// persistent returns before the lock is taken; an id with no live object continues, so its mapping
// is still removed.
void PersistentManager::MakeObjectUnpersistent(int instanceID, int mode)
{
    Object* object = FindObjectByInstanceID(instanceID);
    if (object != nullptr && !object->IsPersistent())
        return;
    Mutex::AutoLock lock(m_MainLock);
    // Has to run before RemoveInstanceID, since the mapping is what leads to the file and path id.
    // GetStream may open the stream just for this.
    if (mode == 1)
    {
        ObjectIdentifier identifier;
        if (m_Remapper->InstanceIDToIdentifier(instanceID, identifier))
            if (SerializedFile* file = GetStream(identifier.serializedFileIndex))
                file->DestroyObject(identifier.pathID);
    }
    m_Remapper->RemoveInstanceID(instanceID);
    if (object != nullptr)
        object->SetPersistent(false);
}

void PersistentManager::ReserveLowInstanceIDs()
{
    // A highest id of 4210 becomes 10000, so the next new identifier gets 10002. A highest id of
    // 10000 or more is left alone, since lowering it could hand out an id twice.
    if (m_Remapper->GetHighestID() <= 9999)
        m_Remapper->SetHighestID(10000);
    LowerRuntimeInstanceIDCounter();
}

bool PersistentManager::InstanceIDToObjectIdentifier(int32_t instanceID, ObjectIdentifier& identifier)
{
    Mutex::AutoLock lock(m_MainLock);
    return m_Remapper->InstanceIDToIdentifier(instanceID, identifier);
}

// Turns a reference as stored in a file into an instance id, 0 meaning no object. With stream 5
// active and its local id 1 mapped to stream 7, (0, 20) names object 20 of stream 5 and (1, 20)
// object 20 of stream 7. A local id missing from the table gives 0.
int32_t PersistentManager::FileAndPathIDToInstanceID(int32_t fileID, int32_t pathID)
{
    if (pathID == 0 || m_ActiveFiles.empty())
        return 0;
    // The back is the innermost file being read or written. Nested loads push their own file, so
    // references resolve against the right one.
    const int32_t active = m_ActiveFiles.back();
    int32_t global = active;
    if (fileID != 0)
    {
        const int32_t* found = Find(m_LocalToGlobal[active], fileID);
        if (found == nullptr)
            return 0;
        global = *found;
    }
    return m_Remapper->GetOrGenerateInstanceID(global, pathID);
}

// The inverse of FileAndPathIDToInstanceID, except that it may extend the active file's externals
// to make a reference expressible.
void PersistentManager::InstanceIDToFileAndPathID(int32_t instanceID, int32_t& fileID, int32_t& pathID)
{
    // Zeroed first, so each early return yields the null reference (0, 0).
    fileID = 0;
    pathID = 0;
    ObjectIdentifier identifier;
    if (instanceID == 0 || m_ActiveFiles.empty() || !m_Remapper->InstanceIDToIdentifier(instanceID, identifier))
        return;
    const int32_t active = m_ActiveFiles.back();
    int32_t local = 0;
    if (const int32_t* found = Find(m_GlobalToLocal[active], identifier.serializedFileIndex))
        local = *found;
    else
    {
        SerializedFile* file = m_Streams[active].file.get();
        if (file == nullptr)
            return;
        // The target's file is not yet an external of the active one. If the active file has two
        // externals, the new one becomes the third and gets local id 3. Recording it in both
        // tables makes later references to that file reuse 3 instead of adding a duplicate.
        FileIdentifier external;
        external.pathName = PathIDToPathName(identifier.serializedFileIndex);
        file->AddExternal(external);
        local = static_cast<int32_t>(file->GetExternalCount());
        FindOrInsert(m_GlobalToLocal[active], identifier.serializedFileIndex) = local;
        FindOrInsert(m_LocalToGlobal[active], local) = identifier.serializedFileIndex;
    }
    fileID = local;
    pathID = identifier.pathID;
}

// ---- Main-thread loads ----

Object* PersistentManager::LoadObject(int instanceID)
{
    Mutex::AutoLock lock(m_MainLock);
    // An object already read by the loading thread is finished and returned here, so it is not
    // read from the file a second time.
    if (Object* activated = ActivateThreadLoadedObject(instanceID))
        return activated;
    ObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToIdentifier(instanceID, identifier) || identifier.serializedFileIndex == -1)
        return nullptr;
    SerializedFile* file = GetStream(identifier.serializedFileIndex);
    if (file == nullptr)
        return nullptr;
    Object* object = nullptr;
    // Pushed around the read because references inside the object are relative to this file and
    // are resolved against the back of the stack.
    m_ActiveFiles.push_back(identifier.serializedFileIndex);
    file->ReadObject(identifier.pathID, instanceID, kCreateObjectDefault, true, nullptr, nullptr, object);
    m_ActiveFiles.pop_back();
    // Runs after the pop, so the stack is back to the caller's state when the object's own awake
    // code runs. A failed read leaves the object null and skips this.
    if (object != nullptr)
        object->AwakeAfterLoad(kDidLoadFromDisk);
    return object;
}

// Reads the stored data again into an object that already exists, keeping its instance id. An id
// with no identifier and a stream that cannot be opened are reported as separate errors.
bool PersistentManager::ReloadFromDisk(Object* object)
{
    if (object == nullptr)
        return false;
    Mutex::AutoLock lock(m_MainLock);
    ObjectIdentifier identifier;
    if (!m_Remapper->InstanceIDToIdentifier(object->GetInstanceID(), identifier))
    {
        ErrorString("Trying to reload asset from disk that is not stored on disk");
        return false;
    }
    SerializedFile* file = identifier.serializedFileIndex == -1 ? nullptr : GetStream(identifier.serializedFileIndex);
    if (file == nullptr)
    {
        ErrorString("Trying to reload asset but can't find object on disk");
        return false;
    }
    m_ActiveFiles.push_back(identifier.serializedFileIndex);
    // The existing object is passed in, where LoadObject passes null to have one created.
    file->ReadObject(identifier.pathID, object->GetInstanceID(), kCreateObjectDefault, true, nullptr, nullptr, object);
    m_ActiveFiles.pop_back();
    object->AwakeAfterLoad(kDidLoadFromDisk);
    return true;
}

// ---- Content support ----

bool PersistentManager::BeginFileWriting(const std::string& pathName)
{
    // Locked by hand rather than with AutoLock, because on success the lock must outlive this
    // call. Each successful call needs a matching EndFileWriting on the same thread.
    m_MainLock.Lock();
    // A session already in progress forces -1, so sessions cannot nest.
    const int index = m_WritingFile == -1 ? InsertPathName(pathName, true) : -1;
    if (index == -1 || m_Streams[index].file != nullptr)
    {
        m_MainLock.Unlock();
        return false;
    }
    // An empty file collects the externals that the written references add.
    CreateStream(index);
    m_GlobalToLocal[index].clear();
    m_LocalToGlobal[index].clear();
    // Maps the file to local id 0, so references between its own objects do not add it as an
    // external of itself.
    FindOrInsert(m_GlobalToLocal[index], index) = 0;
    FindOrInsert(m_LocalToGlobal[index], 0) = index;
    m_WritingFile = index;
    // Makes the new file the one that written references are relative to.
    m_ActiveFiles.push_back(index);
    return true;
}

bool PersistentManager::WriteObjectForFile(Object& object, int32_t& pathID, std::vector<uint8_t>& bytes)
{
    // The session already holds this lock on the same thread, so the mutex must allow re-entry.
    Mutex::AutoLock lock(m_MainLock);
    ObjectIdentifier identifier;
    // The object's id must already map to a path id in this file. On refusal neither pathID nor
    // bytes is touched.
    if (m_WritingFile == -1 || !m_Remapper->InstanceIDToIdentifier(object.GetInstanceID(), identifier) ||
        identifier.serializedFileIndex != m_WritingFile)
        return false;
    pathID = identifier.pathID;
    WriteObjectToVector(object, bytes, kReadWriteFromSerializedFile);
    return true;
}

void PersistentManager::EndFileWriting(std::vector<FileIdentifier>* externals)
{
    // Without a session this call owns no lock, so it must not reach the Unlock at the end.
    if (m_WritingFile == -1)
        return;
    const int index = m_WritingFile;
    SerializedFile& file = *m_Streams[index].file;
    if (externals != nullptr)
    {
        // Copied out before DestroyStream frees the file that holds them. Entry i of the result is
        // the file that written references call local id i + 1.
        externals->clear();
        for (size_t i = 0; i < file.GetExternalCount(); ++i)
            externals->push_back(file.GetExternal(i));
    }
    m_ActiveFiles.pop_back();
    // The slot is closed again, so a later GetStream opens the finished file from disk instead of
    // returning this empty one.
    DestroyStream(index);
    m_GlobalToLocal[index].clear();
    m_LocalToGlobal[index].clear();
    m_WritingFile = -1;
    // Released last, so other threads cannot see the session half closed.
    m_MainLock.Unlock();
}
