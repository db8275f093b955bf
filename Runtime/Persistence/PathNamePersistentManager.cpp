// The path-name table of the persistent manager.
//
// Rules kept: `PathIDToPathName` of an index the table never handed out answers an empty name.
#include "Runtime/Persistence/PathNamePersistentManager.h"

#include "Runtime/Core/StringUtils.h"

int PathNamePersistentManager::InsertPathName(const char* path, bool create)
{
    return InsertPathName(std::string(path != nullptr ? path : ""), create);
}

int PathNamePersistentManager::InsertPathName(const std::string& path, bool create)
{
    std::string key = ToLowerASCII(path);
    auto found = m_IndexByLowerCasePath.find(key);
    if (found != m_IndexByLowerCasePath.end())
        return found->second;
    if (!create)
        return -1;
    const int index = static_cast<int>(m_PathNames.size());
    m_IndexByLowerCasePath.emplace(std::move(key), index);
    m_PathNames.push_back(path);
    AddStreamSlot();
    return index;
}

// Only indices the table handed out reach here; any other gives the empty name (no stream opens for it).
std::string PathNamePersistentManager::PathIDToPathName(int serializedFileIndex)
{
    if (serializedFileIndex < 0 || serializedFileIndex >= static_cast<int>(m_PathNames.size()))
        return std::string();
    return m_PathNames[serializedFileIndex];
}

void CreatePathNamePersistentManager(int cacheBlockCount) { new PathNamePersistentManager(cacheBlockCount); }
