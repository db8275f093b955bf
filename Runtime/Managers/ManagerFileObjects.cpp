// The object table of a loaded serialized file, from the persistent manager: every object's instance id
// (given without loading it) and ClassID. Tables that tests set for a path answer first.
#include <map>
#include <mutex>

#include "Runtime/Managers/ManagerFileObjects.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

namespace
{
std::mutex gTestFilesMutex;
std::map<std::string, std::vector<FileObjectEntry>> gTestFiles;
}

bool GetFileObjectTable(const std::string& path, std::vector<FileObjectEntry>& objects)
{
    {
        std::lock_guard<std::mutex> lock(gTestFilesMutex);
        auto found = gTestFiles.find(path);
        if (found != gTestFiles.end())
        {
            objects = found->second;
            return true;
        }
    }
    PersistentManager* manager = GetPersistentManager();
    if (manager == nullptr)
        return false;
    manager->Lock();
    SerializedFile* file = manager->GetStreamAtPath(path);
    if (file != nullptr)
    {
        std::vector<int32_t> pathIDs;
        file->GetAllObjectIDs(pathIDs);
        objects.clear();
        objects.reserve(pathIDs.size());
        for (int32_t pathID : pathIDs)
            objects.push_back({manager->GetInstanceIDFromPathAndFileID(path, pathID), file->GetClassID(pathID)});
    }
    manager->Unlock();
    return file != nullptr;
}

void SetFileObjectTableForTests(const std::string& path, const std::vector<FileObjectEntry>& objects)
{
    std::lock_guard<std::mutex> lock(gTestFilesMutex);
    gTestFiles[path] = objects;
}

void ClearFileObjectTablesForTests()
{
    std::lock_guard<std::mutex> lock(gTestFilesMutex);
    gTestFiles.clear();
}
