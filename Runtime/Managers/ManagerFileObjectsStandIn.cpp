// Stand-in for the persistent manager's file table: files are named object lists that tests set; no
// file is opened.
#include <map>
#include <mutex>

#include "Runtime/Managers/ManagerFileObjects.h"

namespace
{
std::mutex gFilesMutex;
std::map<std::string, std::vector<FileObjectEntry>> gFiles;
}

bool GetFileObjectTable(const std::string& path, std::vector<FileObjectEntry>& objects)
{
    std::lock_guard<std::mutex> lock(gFilesMutex);
    auto found = gFiles.find(path);
    if (found == gFiles.end())
        return false;
    objects = found->second;
    return true;
}

void SetFileObjectTableForTests(const std::string& path, const std::vector<FileObjectEntry>& objects)
{
    std::lock_guard<std::mutex> lock(gFilesMutex);
    gFiles[path] = objects;
}

void ClearFileObjectTablesForTests()
{
    std::lock_guard<std::mutex> lock(gFilesMutex);
    gFiles.clear();
}
