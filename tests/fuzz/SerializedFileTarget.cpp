// Serialized files with object loading: the file is opened from memory blocks as an asset bundle's file
// is, every object in its table is loaded (and awoken), the loaded hierarchies are walked and changed, the
// game objects destroyed with their components as a level change does, and everything else deleted.
// The on-disk form writes the bytes to a file of its own and opens it through the file reader (its block
// cache, read-ahead window and direct reads of large arrays); its first byte may cut the file short once it
// is open, as a file replaced or truncated under a running game is.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Transform/Transform.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

namespace
{
const char* const kFuzzFileName = "CAB-fuzz";

// "<local id> <class>", a GameObject's name and components, a Transform's father and children by local id
// (0 for none, "?" for an object outside the file).
std::string Describe(int32_t localID, Object* object, const std::vector<int32_t>& localIDs,
                     const std::vector<int32_t>& ids)
{
    std::string text = std::to_string(localID) + " ";
    if (object == nullptr)
        return text + "not loaded";
    const auto local = [&](Object* other)
    {
        if (other == nullptr)
            return std::string("0");
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == other->GetInstanceID())
                return std::to_string(localIDs[i]);
        return std::string("?");
    };
    text += object->GetClassName();
    if (object->IsDerivedFrom(GameObject::kClassID))
    {
        auto& gameObject = static_cast<GameObject&>(*object);
        text += std::string(" '") + gameObject.GetName() + "' [";
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            text += (i == 0 ? "" : " ") + local(gameObject.GetComponentPtrAtIndex(i));
        text += "]";
    }
    else if (object->IsDerivedFrom(Transform::kClassID))
    {
        auto& transform = static_cast<Transform&>(*object);
        text += " father " + local(transform.GetParent()) + " children [";
        for (int i = 0; i < transform.GetChildrenCount(); ++i)
            text += (i == 0 ? "" : " ") + local(transform.GetChild(i));
        text += "]";
    }
    return text;
}

void Exercise(Object& object)
{
    if (object.IsDerivedFrom(Transform::kClassID))
    {
        auto& transform = static_cast<Transform&>(object);
        (void)transform.GetPosition();
        (void)transform.GetDepth();
        (void)transform.GetLocalToWorldMatrix();
        transform.SetLocalPosition(Vector3f(1, 2, 3));
        (void)transform.Find("a/../b");
    }
    else if (object.IsDerivedFrom(GameObject::kClassID))
    {
        auto& gameObject = static_cast<GameObject&>(object);
        (void)gameObject.IsActive();
        (void)gameObject.GetTransformPtr();
        for (int i = 0; i < gameObject.GetComponentCount(); ++i)
            if (Component* component = gameObject.GetComponentPtrAtIndex(i))
                (void)component->GetName();
    }
    else if (object.IsDerivedFrom(Component::kClassID))
        (void)static_cast<Component&>(object).GetGameObjectPtr();
}

// The opened stream's objects loaded, walked and destroyed, the stream closed; the verdict.
std::string LoadWalkAndUnload(const char* pathName)
{
    PersistentManager& manager = *GetPersistentManager();
    std::vector<int32_t> localIDs;
    if (SerializedFile* file = manager.GetStreamAtPath(pathName))
        for (const ObjectInfo& info : file->GetObjects())
            localIDs.push_back(info.localIdentifierInFile);
    std::vector<int32_t> ids;
    for (int32_t localID : localIDs)
        ids.push_back(manager.GetInstanceIDFromPathAndFileID(pathName, localID));
    for (int32_t id : ids)
        (void)PPtrBase::Dereference(id);
    // What was read back: each object by local id, before the target changes anything.
    std::string readBack;
    for (size_t i = 0; i < ids.size(); ++i)
        readBack += (i == 0 ? "" : "; ") + Describe(localIDs[i], FindObjectByInstanceID(ids[i]), localIDs, ids);
    for (int32_t id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            Exercise(*object);
    // A level change destroys the loaded game objects with their components, as scripts' DestroyImmediate
    // does: the damaged entries and owner links are followed once more on the way out.
    for (int32_t id : ids)
        if (Object* object = FindObjectByInstanceID(id))
            if (object->IsDerivedFrom(GameObject::kClassID))
                DestroyObjectImmediate(object, false);
    DestroyAllFuzzObjects();
    manager.UnloadStream(pathName);
    manager.RemoveStreamInstanceIDs(pathName);
    return FuzzAccepted(readBack);
}

const char* const kFuzzDiskFileName = "CAB-fuzz-disk";

// The file the on-disk inputs are written to: one per process, in the temporary folder.
const std::string& DiskFilePath()
{
    // Never destroyed: the exit handler below is registered before a static string's destructor would be, so it
    // would run after that destructor and read a freed string.
    static const std::string& path = *new std::string([]
    {
        const char* folder = std::getenv("TMPDIR");
        std::string made = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                           "/vorna-fuzz-serialized-XXXXXX";
        const int descriptor = mkstemp(made.data());
        if (descriptor < 0)
            abort();
        close(descriptor);
        std::atexit([] { std::remove(DiskFilePath().c_str()); });
        return made;
    }());
    return path;
}
}

std::string FuzzSerializedFileOnDisk(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    if (size < 1 || size > INT32_MAX)
        return kFuzzRefused;
    // The first byte: 0 keeps the file whole, n cuts it to n/256 of its bytes once it is open.
    const uint8_t cut = data[0];
    const size_t fileSize = size - 1;
    const std::string& path = DiskFilePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(fileSize));
        if (!out)
            abort();
    }
    PersistentManager& manager = *GetPersistentManager();
    if (!manager.LoadExternalStream(kFuzzDiskFileName, path))
    {
        manager.RemoveStreamInstanceIDs(kFuzzDiskFileName);
        return kFuzzRefused;
    }
    if (cut != 0 && truncate(path.c_str(), static_cast<off_t>(fileSize * cut / 256)) != 0)
        abort();
    return LoadWalkAndUnload(kFuzzDiskFileName);
}

std::string FuzzSerializedFile(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    if (size > INT32_MAX)
        return kFuzzRefused;
    // The bytes in memory blocks, as a downloaded archive holds them.
    const size_t blockSize = SerializedFile::kMemoryBlockSize;
    std::vector<std::vector<uint8_t>> storage(size / blockSize + 1);
    std::vector<uint8_t*> blocks;
    for (size_t i = 0; i < storage.size(); ++i)
    {
        const size_t begin = i * blockSize;
        storage[i].assign(data + begin, data + std::min(size, begin + blockSize));
        storage[i].resize(blockSize);
        blocks.push_back(storage[i].data());
    }
    PersistentManager& manager = *GetPersistentManager();
    if (!manager.LoadStreamFromMemory(kFuzzFileName, blocks.data(), 0, static_cast<int32_t>(size)))
        return kFuzzRefused;
    return LoadWalkAndUnload(kFuzzFileName);
}
