// AssetBundle: registration, transfer, loading from a web archive, compatibility, look-up and unloading.
//
// Rules kept: a contained file named like a player file ("mainData", "level<n>", "sharedassets<n>.assets",
// "resources.assets") or a built-in resource file is refused before anything is registered ("The asset bundle '%s'
// can't be loaded because its file '%s' has the name of a player or built-in file"), names matched with ASCII case
// folded, never joined into paths; when a contained file cannot be opened, those opened before it are closed again;
// a preload range reaching outside the table is cut to it; the type filter of `LoadAsset`/`CollectAssets` is a
// ClassID.
#include "Runtime/AssetBundles/AssetBundle.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Core/StringUtils.h"
#include "Runtime/BaseClasses/ScriptingBridge.h"
#include "Runtime/Core/WordFormatting.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Persistence/PreloadManager.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Serialize/SharedTransfers.h"
#include "Runtime/WebArchive/FileStream.h"
#include "Runtime/WebArchive/WebArchiveStream.h"

#include <cctype>
#include <set>

namespace
{
// Carries one m_Container entry as a plain pair, since Transfer moves the multimap through a
// vector of these.
struct ContainerEntry
{
    std::string first;
    AssetInfo second;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        // The name can have any length, so the stream is realigned before the integers of the
        // asset info follow.
        transfer.Align();
        transfer.Transfer(second, "second");
    }
};

// Gives the pairs of m_ClassCompatibility a type with its own Transfer, which the array transfer
// can call for each element.
struct ClassCompatibilityEntry
{
    int32_t first = 0;
    uint32_t second = 0;
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// With a start position of 0, rfind can match only at index 0, so the rest of the text is not
// scanned.
bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

// Tests the half-open range [from, to). An empty range counts as false, so a prefix with no number
// after it is not taken for a numbered file.
bool AllDigits(const std::string& text, size_t from, size_t to)
{
    if (from >= to)
        return false;
    // std::isdigit is undefined for negative values, which bytes above 127 would give where char
    // is signed; hence the cast.
    for (size_t i = from; i < to; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

// A contained file may not take the name of one of the player's own files or of a built-in resource
// file: opening it under that name would shadow the player's data for every later load.
// Compared as the path table compares names (ASCII case folded): "Level1" would otherwise pass and then
// open the player's own "level1" slot.
bool IsPlayerOrBuiltinFileName(const std::string& givenName)
{
    const std::string name = ToLowerASCII(givenName);
    if (IsBuiltinResourcesFile(name) || name == "maindata" || name == "resources.assets")
        return true;
    // For "level12" the digits run from index 5 to 7. "level" leaves an empty range and "level1a"
    // has a letter in it, so neither is refused here.
    if (StartsWith(name, "level") && AllDigits(name, 5, name.size()))
        return true;
    const std::string suffix = ".assets";
    // "sharedassets3.assets" has 20 characters: the suffix starts at 13 and the digit range is
    // [12, 13). In "sharedassets.assets" the suffix starts at 12, the range is empty and the name
    // passes.
    if (StartsWith(name, "sharedassets") && name.size() > suffix.size() &&
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        AllDigits(name, 12, name.size() - suffix.size()))
        return true;
    return false;
}

const char* const kNotValidBundle = "The vorna3d file is not a valid asset bundle.";

// By instance id: unloading a bundle's files with their objects has already deleted the bundle when it
// was read from one of them.
void DestroyBundleObject(int id)
{
    if (PersistentManager* manager = GetPersistentManager())
        manager->MakeObjectUnpersistent(id, 0);
    // One lock spans look-up and deletion, so the object found cannot go away in between. A null
    // result means the bundle was already deleted with its file's objects.
    LockObjectCreation();
    if (Object* object = FindObjectByInstanceIDLocked(id))
        DeleteObjectUnlocked(object);
    UnlockObjectCreation();
}
} // namespace

AssetBundle::AssetBundle(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode)
{
    SetHideFlags(kDontSave);
}

AssetBundle::~AssetBundle()
{
    // Gives back the reference taken with Retain in FindOrCreateBundleObject. The pointer is null
    // for a bundle that was never bound to a stream.
    if (m_ArchiveStream != nullptr)
        m_ArchiveStream->Release();
    m_ArchiveStream = nullptr;
}

// The order of the calls is the order of the fields in the serialized data, so moving one changes
// the format. The two members whose element types have no Transfer of their own go through
// temporary vectors and are rebuilt afterwards.
template <class TransferFunction>
void AssetBundle::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    TransferArrayAs(transfer, m_PreloadTable, "m_PreloadTable", "vector", 0, 8);

    std::vector<ContainerEntry> entries;
    // When reading, the vector starts empty and the transfer fills it; otherwise it carries the
    // current entries out.
    if (!transfer.IsReading())
        for (const auto& entry : m_Container)
            entries.push_back(ContainerEntry{entry.first, entry.second});
    TransferArrayAs(transfer, entries, "m_Container", "map", 0, 20);
    // Rebuilt in stored order: equal keys keep their order, and a reference visit may have rewritten assets.
    m_Container.clear();
    // The end hint places each entry after those with an equal key, which decides the asset
    // LoadAsset finds first. For keys already in ascending order it also spares the tree search.
    for (ContainerEntry& entry : entries)
        m_Container.emplace_hint(m_Container.end(), entry.first, entry.second);
    transfer.Transfer(m_MainAsset, "m_MainAsset");
    TransferArrayAs(transfer, m_ScriptCompatibility, "m_ScriptCompatibility", "vector", 0, 16);

    std::vector<ClassCompatibilityEntry> classes;
    for (const auto& pair : m_ClassCompatibility)
        classes.push_back(ClassCompatibilityEntry{pair.first, pair.second});
    TransferArrayAs(transfer, classes, "m_ClassCompatibility", "vector", 0, 8);
    m_ClassCompatibility.clear();
    for (const ClassCompatibilityEntry& entry : classes)
        m_ClassCompatibility.emplace_back(entry.first, entry.second);
    transfer.Transfer(m_RuntimeCompatibility, "m_RuntimeCompatibility");
}

VORNA_REGISTER_CLASS(AssetBundle, NamedObject, kConcrete)

VORNA_IMPLEMENT_OBJECT_TRANSFERS(AssetBundle)

// ---- Loading ----

AssetBundle* AssetBundle::LoadFromWebArchive(WebArchiveStream* stream, const std::string& sourceName, bool check)
{
    // Works in stages: return the bundle this stream already has, check the directory, open the
    // files, then find or make the bundle object. A missing stream gives null without a message;
    // the later refusals log one.
    if (stream == nullptr || stream->GetFileStream() == nullptr)
        return nullptr;
    FileStream& fileStream = *stream->GetFileStream();
    std::vector<FileEntry> files;
    {
        // The list is copied so that the lock is released before the persistent manager's lock is
        // taken further down.
        Mutex::AutoLock lock(fileStream.m_Lock);
        files = fileStream.m_Files;
    }
    // Without this, loading the same stream twice would fail below, because its files are still
    // open. The stored id may be stale: if it no longer leads to a bundle, loading goes on as for
    // a new stream.
    if (!files.empty() && stream->m_AssetBundleID != 0)
    {
        Object* existing = PPtrBase::Dereference(stream->m_AssetBundleID);
        if (existing != nullptr && existing->IsDerivedFrom(kClassID))
            return static_cast<AssetBundle*>(existing);
    }
    if (files.empty())
    {
        ErrorString(kNotValidBundle);
        return nullptr;
    }
    // These prefixes are matched with case, unlike the player file names below. The second file is
    // looked at only when there is one, and only for the first prefix.
    const bool valid = StartsWith(files[0].name, "BuildPlayer-") ||
                       (files.size() >= 2 && StartsWith(files[1].name, "BuildPlayer-")) ||
                       StartsWith(files[0].name, "CustomAssetBundle") || StartsWith(files[0].name, "CAB");
    if (!valid)
    {
        ErrorString(kNotValidBundle);
        return nullptr;
    }
    // An entry without data blocks is refused here as well, under the same message, before any
    // file is opened.
    for (const FileEntry& file : files)
        if (IsPlayerOrBuiltinFileName(file.name) || file.blocks == nullptr)
        {
            ErrorString(FormatString(
                "The asset bundle '%s' can't be loaded because its file '%s' has the name of a player or built-in file",
                sourceName.c_str(), file.name.c_str()));
            return nullptr;
        }

    PersistentManager& manager = *GetPersistentManager();
    // Held from the name check to the last open, so that no other thread can register one of these
    // names in between. Each exit unlocks before it logs.
    manager.Lock();
    // All names are checked before the first file is opened, so a conflict leaves nothing to undo.
    for (const FileEntry& file : files)
        if (manager.IsStreamLoaded(file.name))
        {
            manager.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because another asset bundle with the same "
                                     "files are already loaded",
                                     sourceName.c_str()));
            return nullptr;
        }
    for (size_t i = 0; i < files.size(); ++i)
    {
        // The end offset is passed on as a signed 32-bit value. One above 2147483647 is therefore
        // treated as a failed open before the cast could change it.
        const FileEntry& file = files[i];
        // The entry's offsets were checked against the data stream when the directory was read.
        if (file.end > static_cast<size_t>(INT32_MAX) ||
            !manager.LoadStreamFromMemory(file.name, file.blocks, static_cast<uint32_t>(file.begin),
                                          static_cast<int32_t>(file.end)))
        {
            // The files opened before the failing one are closed again: left open, they would refuse every
            // later bundle with the same names and keep the archive's blocks in use with no bundle to unload them.
            for (size_t j = 0; j < i; ++j)
                manager.UnloadStream(files[j].name);
            manager.Unlock();
            ErrorString(FormatString("The asset bundle '%s' can't be loaded because it was not built with the right "
                                     "version or build target.",
                                     sourceName.c_str()));
            return nullptr;
        }
    }
    manager.Unlock();
    return FindOrCreateBundleObject(sourceName, files[0].name, stream, check);
}

AssetBundle* AssetBundle::FindOrCreateBundleObject(const std::string& sourceName, const std::string& firstFile,
                                                   WebArchiveStream* stream, bool check)
{
    // Takes the bundle object stored in the first file, or makes an empty one, then binds the
    // stream and runs the check if asked. The stream may be null, and then the binding is left
    // out.
    PersistentManager& manager = *GetPersistentManager();
    AssetBundle* bundle = nullptr;
    int localID = 0;
    // Local id 1 is tried first and 2 only if 1 holds another class. If neither is a bundle,
    // localID stays 0 and an empty bundle is made.
    if (manager.GetClassIDFromPathAndFileID(firstFile, 1) == kClassID)
        localID = 1;
    else if (manager.GetClassIDFromPathAndFileID(firstFile, 2) == kClassID)
        localID = 2;
    if (localID != 0)
    {
        // The object itself is tested again before the cast, as the look-up may give null even
        // though the file lists a bundle.
        Object* object = PPtrBase::Dereference(manager.GetInstanceIDFromPathAndFileID(firstFile, localID));
        if (object != nullptr && object->IsDerivedFrom(kClassID))
            bundle = static_cast<AssetBundle*>(object);
    }
    if (bundle == nullptr)
    {
        bundle =
            static_cast<AssetBundle*>(ProduceObject<AssetBundle>(VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        bundle->AssignNewInstanceID();
        bundle->Reset();
        bundle->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        // The member starts as 1; setting it to 0 makes CheckCompatibility refuse this empty
        // bundle. With check false it is still returned.
        bundle->m_RuntimeCompatibility = 0;
    }
    // The bundle holds one counted reference to its stream. Binding the same stream again is
    // skipped, since a second Retain would have no matching Release.
    if (stream != nullptr && bundle->m_ArchiveStream != stream)
    {
        if (bundle->m_ArchiveStream != nullptr)
            bundle->m_ArchiveStream->Release();
        bundle->m_ArchiveStream = stream;
        stream->Retain();
        // Lets a later LoadFromWebArchive with this stream find the bundle instead of opening the
        // files again.
        stream->m_AssetBundleID = bundle->GetInstanceID();
    }
    if (check)
    {
        std::string error;
        if (!CheckCompatibility(*bundle, sourceName, error))
        {
            ErrorString(error);
            // Closes the files again, so their names are free for another try. The stream must be
            // bound by now, because the unload takes the file names from it. The bundle may be
            // deleted here and is not touched afterwards.
            UnloadAssetBundle(*bundle, true);
            return nullptr;
        }
    }
    return bundle;
}

// Runs three tests in turn: scripts, run-time classes, then the runtime value. Within the first
// two, each mismatch is logged before the group fails, so one attempt shows all of that group. The
// error text is set only when the result is false.
bool AssetBundle::CheckCompatibility(AssetBundle& bundle, const std::string& sourceName, std::string& error)
{
    bool failed = false;
    for (const AssetBundleScriptInfo& info : bundle.m_ScriptCompatibility)
    {
        uint32_t loaded = 0;
        std::string fullName;
        // A script that is not loaded has no hash to compare with, so its record is skipped and
        // does not count as a mismatch.
        if (!MonoManagerFindLoadedScriptPropertiesHash(info.className, info.nameSpace, info.assemblyName, loaded,
                                                       fullName))
            continue;
        if (loaded != info.hash)
        {
            WarningString(FormatString("AssetBundle loading failed because the %s script serialization hash does not "
                                       "match. Supported: %08x, loading: %08x\n",
                                       fullName.c_str(), loaded, info.hash));
            failed = true;
        }
    }
    if (failed)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it references scripts that are not "
                             "compatible with the currently loaded ones. Rebuild the AssetBundle to fix this error.",
                             sourceName.c_str());
        return false;
    }
    BuildSettings* settings = GetBuildSettings();
    for (const auto& pair : bundle.m_ClassCompatibility)
    {
        // A hash of 0 means there is nothing to compare with, either because there are no build
        // settings or because they give none for the class. The record then passes, whatever its
        // own hash.
        uint32_t supported = settings != nullptr ? settings->GetRuntimeClassHash(pair.first) : 0;
        if (supported != 0 && supported != pair.second)
        {
            WarningString(FormatString("AssetBundle loading failed because the %s class serialization hash does not "
                                       "match. Supported: %08x, loading: %08x\n",
                                       ::GetClassName(pair.first).c_str(), supported, pair.second));
            failed = true;
        }
    }
    if (failed)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it contains run-time classes of "
                             "incompatible version. Rebuild the AssetBundle to fix this error.",
                             sourceName.c_str());
        return false;
    }
    // Only 0 is refused; any other value passes.
    if (bundle.m_RuntimeCompatibility == 0)
    {
        error = FormatString("The asset bundle '%s' could not be loaded because it is not compatible with this newer "
                             "version of the Vorna runtime. Rebuild the AssetBundle to fix this error.",
                             sourceName.c_str());
        return false;
    }
    return true;
}

// ---- Look-up ----

AssetBundle::Range AssetBundle::GetPathRange(const std::string& name) const
{
    // Only the requested name is folded. The keys stay as they were stored, so they have to be in
    // lower case to be found.
    return m_Container.equal_range(ToLowerASCII(name));
}

Object* AssetBundle::LoadAsset(const std::string& name, int classID)
{
    std::vector<Object*> found;
    // The walk stops at the first match, so the vector holds at most one object and the other
    // entries of that name are not resolved.
    CollectAssets(GetPathRange(name), classID, found, true);
    return found.empty() ? nullptr : found.front();
}

void AssetBundle::CollectAssets(Range range, int classID, std::vector<Object*>& out, bool firstOnly)
{
    // Appends to the output without clearing it, in container order. References that resolve to
    // null are skipped.
    for (auto it = range.first; it != range.second; ++it)
    {
        Object* object = it->second.asset.Get();
        if (object == nullptr)
            continue;
        // The object itself is tested before its components, so a request for GameObject, or for a
        // base class of it, yields the game object.
        if (object->IsDerivedFrom(classID))
        {
            // Done only once the entry matches, so that entries of another class do not pull in
            // their preload ranges.
            PreloadAssetInfo(it->second);
            out.push_back(object);
            if (firstOnly)
                return;
        }
        else if (object->IsDerivedFrom(GameObject::kClassID))
        {
            if (Component* component = static_cast<GameObject*>(object)->QueryComponentByClassID(classID))
            {
                PreloadAssetInfo(it->second);
                out.push_back(static_cast<Object*>(component));
                if (firstOnly)
                    return;
            }
        }
    }
}

// Resolves the table entries for the effect of Get alone; the results are dropped.
void AssetBundle::PreloadAssetInfo(const AssetInfo& info)
{
    // A range reaching outside the preload table is cut to the table.
    for (int32_t i = 0; i < info.preloadSize; ++i)
    {
        // Added in 64 bits, so a start near the 32-bit limit cannot overflow. With a table of 5
        // entries, start 3 and size 4, entries 3 and 4 are resolved and index 5 ends the loop. A
        // negative start ends it at the first step.
        int64_t index = int64_t(info.preloadIndex) + i;
        if (index < 0 || index >= static_cast<int64_t>(m_PreloadTable.size()))
            break;
        m_PreloadTable[static_cast<size_t>(index)].Get();
    }
}

// ---- Unloading ----

void UnloadFileObjects(const std::string& fileName)
{
    PersistentManager& manager = *GetPersistentManager();
    std::set<int32_t> ids;
    // The ids are gathered into a separate set first, so the deletions below do not disturb the
    // collection being walked.
    manager.CollectLoadedInstanceIDs(fileName, ids);
    LockObjectCreation();
    for (int32_t id : ids)
        DeleteObjectUnlocked(FindObjectByInstanceIDLocked(id));
    UnlockObjectCreation();
    // Comes last, because the ids of the file are needed to find the objects. UnloadAssetBundle
    // makes this call alone when the objects are to stay.
    manager.RemoveStreamInstanceIDs(fileName);
}

void UnloadAssetBundle(AssetBundle& bundle, bool unloadAllLoadedObjects)
{
    PreloadManager& preload = GetPreloadManager();
    // Held for the whole unload; each way out has to release it.
    preload.LockPreloading();
    // The id and the file names are copied out first, because the bundle may be deleted while its
    // files are being emptied.
    const int bundleID = bundle.GetInstanceID();
    std::vector<std::string> files;
    FileStream* fileStream = bundle.m_ArchiveStream != nullptr ? bundle.m_ArchiveStream->GetFileStream() : nullptr;
    // The names come from the archive stream if it is one of the two memory kinds, otherwise from
    // the list left by the cache loader. With neither, the call logs an error and leaves the
    // bundle as it is.
    if (fileStream != nullptr && (fileStream->GetKind() == kCompressedFileStreamMemory ||
                                  fileStream->GetKind() == kUncompressedFileStreamMemory))
    {
        Mutex::AutoLock lock(fileStream->m_Lock);
        for (const FileEntry& entry : fileStream->m_Files)
            files.push_back(entry.name);
    }
    else if (bundle.m_CachedFiles)
        files = bundle.m_CachedFiles->fileNames;
    else
    {
        ErrorString("Resource file has already been unloaded.");
        preload.UnlockPreloading();
        return;
    }
    PersistentManager& manager = *GetPersistentManager();
    for (const std::string& file : files)
    {
        // When objects are kept, only their ids' tie to the file is removed. When they are not,
        // the first file's objects can include the bundle itself.
        if (unloadAllLoadedObjects)
            UnloadFileObjects(file);
        else
            manager.RemoveStreamInstanceIDs(file);
    }
    // The bundle may be gone from here on (it is an object of its first file).
    DestroyBundleObject(bundleID);
    // The files are closed after the objects and the bundle are dealt with. This uses the copied
    // names, since the bundle's members can no longer be relied on.
    for (const std::string& file : files)
        manager.UnloadStream(file);
    preload.UnlockPreloading();
}
